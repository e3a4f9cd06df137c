#include "engine/sdk/AdMediation.h"

#include "engine/core/Log.h"
#include "engine/sdk/AdScreen.h"
#include "engine/sdk/SdkSystem.h"

namespace engine {
namespace {

constexpr std::string_view kTag = "ads";

struct MediationState {
    AdMediation::Record record;
    bool initialized = false;
    bool available = false;
    // Bumped by reset(), so answers of an old process are dropped.
    int epoch = 0;
};

MediationState& state() {
    static MediationState s;
    return s;
}

// Posts `fn` unless the SDK has been reset in between.
void later(float delay, std::function<void()> fn) {
    const int epoch = state().epoch;
    SdkSystem::post(delay, [epoch, fn = std::move(fn)] {
        if (state().epoch == epoch) fn();
    });
}

void setAvailable(bool available) {
    MediationState& s = state();
    if (s.available == available) return;
    s.available = available;
    AdMediation::rewardedVideoAvailabilityChangedEvent().raise(available);
}

// The SDK loads its next video by itself.
void loadVideo() {
    later(SdkKnobs::values().latency, [] {
        const SdkKnobValues& k = SdkKnobs::values();
        if (k.mediationLoadFail) {
            AdMediation::rewardedVideoAdLoadFailedDemandOnlyEvent().raise(
                "0", MediationError{*k.mediationLoadFail, ""});
            return;
        }
        if (!k.mediationVideo) return;
        AdMediation::rewardedVideoAdLoadedDemandOnlyEvent().raise("0");
        setAvailable(true);
    });
}

}  // namespace

Event<const MediationPlacement&>& AdMediation::rewardedVideoAdRewardedEvent() {
    static Event<const MediationPlacement&> e;
    return e;
}
Event<const std::string&, const MediationError&>&
AdMediation::rewardedVideoAdLoadFailedDemandOnlyEvent() {
    static Event<const std::string&, const MediationError&> e;
    return e;
}
Event<bool>& AdMediation::rewardedVideoAvailabilityChangedEvent() {
    static Event<bool> e;
    return e;
}
Event<const std::string&>& AdMediation::rewardedVideoAdLoadedDemandOnlyEvent() {
    static Event<const std::string&> e;
    return e;
}
Event<const MediationError&>& AdMediation::rewardedVideoAdShowFailedEvent() {
    static Event<const MediationError&> e;
    return e;
}

void AdMediation::setClientSideCallbacks(bool on) {
    state().record.clientSideCallbacks = on;
}
void AdMediation::validateIntegration() {
    state().record.integrationChecked = true;
    logInfo(kTag, "ad mediation integration check: the simulated SDK is complete");
}

void AdMediation::init(const std::string& appKey) {
    MediationState& s = state();
    ++s.record.initCalls;
    s.record.appKeyLength = appKey.size();
    if (s.initialized) return;
    s.initialized = true;
    logInfo(kTag, "ad mediation initialised");
    loadVideo();
}

bool AdMediation::initialized() {
    return state().initialized;
}
void AdMediation::onApplicationPause(bool paused) {
    state().record.pauses.push_back(paused);
}
bool AdMediation::isRewardedVideoAvailable() {
    return state().initialized && state().available;
}

void AdMediation::showRewardedVideo() {
    MediationState& s = state();
    ++s.record.shows;
    if (const auto& fail = SdkKnobs::values().mediationShowFail) {
        MediationError error = *fail;
        later(0.0f, [error] { rewardedVideoAdShowFailedEvent().raise(error); });
        return;
    }
    if (!isRewardedVideoAvailable()) {
        later(0.0f, [] {
            rewardedVideoAdShowFailedEvent().raise(MediationError{509, "No ads to show"});
        });
        return;
    }
    FullScreenAd card;
    card.label = "Rewarded video";
    card.rewarded = true;
    const int epoch = s.epoch;
    auto guarded = [epoch](std::function<void()> fn) {
        return [epoch, fn = std::move(fn)] {
            if (state().epoch == epoch) fn();
        };
    };
    card.onRewardPoint =
        guarded([] { rewardedVideoAdRewardedEvent().raise(MediationPlacement{}); });
    card.onGone = [guarded](bool) { guarded(loadVideo)(); };
    if (!AdScreen::open(std::move(card))) return;
    // The shown video is used up; the SDK loads the next one once the screen is gone.
    s.available = false;
    later(0.0f, [] { rewardedVideoAvailabilityChangedEvent().raise(false); });
}

void AdMediation::loadBanner(MediationBannerSize size, MediationBannerPosition position) {
    MediationState& s = state();
    ++s.record.bannerRequests;
    s.record.bannerSize = size;
    s.record.bannerPosition = position;
    later(SdkKnobs::values().latency, [] { AdScreen::showBanner("Banner"); });
}

const AdMediation::Record& AdMediation::record() {
    return state().record;
}

void AdMediation::reset() {
    MediationState& s = state();
    const int epoch = s.epoch + 1;
    s = MediationState{};
    s.epoch = epoch;
}

}  // namespace engine
