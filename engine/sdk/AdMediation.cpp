/*
 * Answers rewarded video and banner requests from knob values and records what was asked. Its
 * state is one service of the current SdkSystem. The first init posts a load, whose outcome raises
 * events and may make a video available. Showing hands a card to AdScreen, whose callbacks raise
 * the reward and start the next load.
 */
#include "engine/sdk/AdMediation.h"

#include "engine/core/Log.h"
#include "engine/sdk/AdScreen.h"
#include "engine/sdk/SdkSystem.h"

namespace engine {
namespace {

constexpr std::string_view kTag = "ads";

// `available` turns true when a load succeeds and false when AdScreen accepts the card; a failed
// load leaves it alone.
struct MediationState {
    AdMediation::Record record;
    bool initialized = false;
    bool available = false;
    Event<const MediationPlacement&> rewarded;
    Event<const std::string&, const MediationError&> loadFailed;
    Event<bool> availabilityChanged;
    Event<const std::string&> loaded;
    Event<const MediationError&> showFailed;
};

MediationState& state() {
    return SdkSystem::current().service<MediationState>();
}

void later(float delay, std::function<void()> fn) {
    SdkSystem::post(delay, std::move(fn));
}

// Raises the event only on a real change, so setting the same value twice announces nothing.
void setAvailable(bool available) {
    MediationState& s = state();
    if (s.available == available) return;
    s.available = available;
    AdMediation::rewardedVideoAvailabilityChangedEvent().raise(available);
}

// The SDK loads its next video by itself.
void loadVideo() {
    later(SdkKnobs::values().latency, [] {
        // Read when the answer is due, so a knob changed during the latency still decides this
        // load.
        const SdkKnobValues& k = SdkKnobs::values();
        if (k.mediationLoadFail) {
            // No retry is posted here: after the first init, the next load comes only from a card
            // going away.
            AdMediation::rewardedVideoAdLoadFailedDemandOnlyEvent().raise(
                "0", MediationError{*k.mediationLoadFail, ""});
            return;
        }
        // With neither a failure nor a video configured, the load ends silently.
        if (!k.mediationVideo) return;
        // Handlers of this event run before the flag is set, so one that asks for availability
        // after the first load still gets false.
        AdMediation::rewardedVideoAdLoadedDemandOnlyEvent().raise("0");
        setAvailable(true);
    });
}

}  // namespace

Event<const MediationPlacement&>& AdMediation::rewardedVideoAdRewardedEvent() {
    return state().rewarded;
}
Event<const std::string&, const MediationError&>&
AdMediation::rewardedVideoAdLoadFailedDemandOnlyEvent() {
    return state().loadFailed;
}
Event<bool>& AdMediation::rewardedVideoAvailabilityChangedEvent() {
    return state().availabilityChanged;
}
Event<const std::string&>& AdMediation::rewardedVideoAdLoadedDemandOnlyEvent() {
    return state().loaded;
}
Event<const MediationError&>& AdMediation::rewardedVideoAdShowFailedEvent() {
    return state().showFailed;
}

void AdMediation::setClientSideCallbacks(bool on) {
    state().record.clientSideCallbacks = on;
}
void AdMediation::validateIntegration() {
    state().record.integrationChecked = true;
    logInfo(kTag, "ad mediation integration check: the simulated SDK is complete");
}

// A repeated call is counted and updates the key length, but starts no second load.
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
    // Checked before availability, so a configured failure answers even when no video was ready.
    // The error is copied because the callback runs after this function has returned.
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
    card.onRewardPoint = [] { rewardedVideoAdRewardedEvent().raise(MediationPlacement{}); };
    // The argument telling whether the card was closed is ignored: either ending starts the next
    // load.
    card.onGone = [](bool) { loadVideo(); };
    // A refused card leaves the video available, so the show can be tried again.
    if (!AdScreen::open(std::move(card))) return;
    // The shown video is used up; the SDK loads the next one once the screen is gone.
    s.available = false;
    // The flag is written directly above, not through setAvailable(), which would raise the event
    // inside this call.
    later(0.0f, [] { rewardedVideoAvailabilityChangedEvent().raise(false); });
}

// Size and position go only into the record; the strip is shown the same way for all values.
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

}  // namespace engine
