/*
 * Initialises the analytics SDK when the component reaches its Start step.
 */
#include "game/ads/AnalyticsStarter.h"

#include "engine/sdk/AnalyticsSdk.h"

void AnalyticsStarter::Start() {
    engine::AnalyticsSdk::initialize();
}
