/*
 * Composes event texts and passes them to the analytics and social SDKs. The two combined sends
 * are built from design() and Socialevent(), so a change to either single send reaches them as
 * well. Nothing is stored here: withidx() reads the play index at the moment it is called.
 */
#include "game/ads/Analyticsreport.h"

#include <map>

#include "engine/sdk/AnalyticsSdk.h"
#include "engine/sdk/SocialSdk.h"
#include "game/progress/Playerinfo.h"

void Analyticsreport::report(std::string_view text) {
    design(text);
    Socialevent(text);
}

void Analyticsreport::reportAppFirst(std::string_view text) {
    Socialevent(text);
    design(text);
}

void Analyticsreport::design(std::string_view text) {
    engine::AnalyticsSdk::newDesignEvent(text);
}

void Analyticsreport::Socialevent(std::string_view msg) {
    const std::map<std::string, std::string> parameters = {
        {"fb_content_id", "msg"},
        {"fb_description", std::string(msg)},
        {"fb_success", "1"},
    };
    engine::SocialSdk::logAppEvent("fb_mobile_tutorial_completion", std::nullopt, parameters);
}

std::string Analyticsreport::withidx(std::string_view prefix) {
    return std::string(prefix) + std::to_string(Playerinfo::Instance().playidx);
}
