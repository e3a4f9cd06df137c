#pragma once
// The simulated ad mediation SDK: one rewarded video it loads and reloads by itself
// once initialised, a bottom banner, and the app's pause state.
//
// Its events are raised on the main thread, in a later frame than their cause.
// Knobs: `mediation-video` (a video becomes available after init), `mediation-load-fail`
// (init reports a load failure with that code instead), `mediation-show-fail` (a show
// reports that error instead of showing), `latency`, `viewer`.

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/sdk/SdkKnobs.h"

namespace engine {

// What a rewarded video paid, as the SDK reports it.
struct MediationPlacement {
    std::string rewardName = "Reward";
    int rewardAmount = 1;
    std::string placementName = "DefaultRewardedVideo";
};

enum class MediationBannerSize { Banner };
enum class MediationBannerPosition { Bottom, Top };

class AdMediation {
public:
    static void setClientSideCallbacks(bool on);
    static void validateIntegration();
    // Starts the SDK; the rewarded video's availability follows after `latency`.
    static void init(const std::string& appKey);
    static bool initialized();
    static void onApplicationPause(bool paused);

    static bool isRewardedVideoAvailable();
    // Shows the rewarded video of the default placement.
    static void showRewardedVideo();
    static void loadBanner(MediationBannerSize size, MediationBannerPosition position);

    // ---- events ---------------------------------------------------------------------
    static Event<const MediationPlacement&>& rewardedVideoAdRewardedEvent();
    static Event<const std::string&, const MediationError&>&
    rewardedVideoAdLoadFailedDemandOnlyEvent();
    static Event<bool>& rewardedVideoAvailabilityChangedEvent();
    static Event<const std::string&>& rewardedVideoAdLoadedDemandOnlyEvent();
    static Event<const MediationError&>& rewardedVideoAdShowFailedEvent();

    // ---- what the game asked for (tests, scripts) -------------------------------------
    struct Record {
        bool clientSideCallbacks = false;
        bool integrationChecked = false;
        int initCalls = 0;
        std::size_t appKeyLength = 0;  // the key itself is not kept
        std::vector<bool> pauses;      // every forwarded pause state, in order
        int bannerRequests = 0;
        MediationBannerSize bannerSize = MediationBannerSize::Banner;
        MediationBannerPosition bannerPosition = MediationBannerPosition::Bottom;
        int shows = 0;
    };
    static const Record& record();
};

}  // namespace engine
