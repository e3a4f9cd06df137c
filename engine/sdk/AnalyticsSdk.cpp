/*
 * Keeps the start-up flag and call count in the current engine's SdkSystem, and passes design
 * events to EventFile without consulting either.
 */
#include "engine/sdk/AnalyticsSdk.h"

#include "engine/sdk/EventFile.h"
#include "engine/sdk/SdkSystem.h"

namespace engine {
namespace {
struct AnalyticsState {
    bool initialized = false;
    int calls = 0;
};
// Goes through SdkSystem::current(), which asserts, so even the plain getters need an SdkSystem
// installed.
AnalyticsState& state() {
    return SdkSystem::current().service<AnalyticsState>();
}
}  // namespace

void AnalyticsSdk::initialize() {
    // A second start-up changes nothing.
    ++state().calls;
    state().initialized = true;
}
bool AnalyticsSdk::initialized() {
    return state().initialized;
}
int AnalyticsSdk::initializeCalls() {
    return state().calls;
}
void AnalyticsSdk::newDesignEvent(std::string_view eventId) {
    (void)EventFile::append("analytics", eventId, std::nullopt, {});
}

}  // namespace engine
