#pragma once
// The rewarded video broker: the one place where the screens ask for a rewarded
// video and learn that the player has earned its reward.
//
// A screen finds the broker in Playerinfo (field RewardedVideoAdScene, set when the
// broker is created; the latest one wins; RewardedVideoAdScene::current() reads it)
// and calls ShowRewardedVideo(type, view). The broker shows the first ready video of
// its three sources, in this order: ad network placement 1, placement 2, the ad
// mediation SDK. When a source reports the reward it raises the static RewardedVideo
// with the type of the latest request; the listening screens pay out. Nothing ready:
// the request ends with a "_ShowFail:" report and no event.
//
// Showing one placement reloads the other one: the two take turns. One shown video
// raises RewardedVideo once: placement 1 when its video closes, placement 2 when the
// network's server validates the reward (or at the close when no validation came);
// a network video closed before its reward point pays nothing, as a mediation video
// does. The mediation SDK's reward report is global (it also comes for mediation
// videos other code shows) and raises RewardedVideo with the broker's latest type,
// or an empty one before any request.
//
// The broker reports its progress to analytics with its view name as the prefix:
// "Main" from its first frame, then the view of the latest request, so a load that
// finishes after a request from the results screen is reported as
// "GetX3Video_VideoLoadSucc:" + idx.
//
// `loadsucc` (recomputed every frame) says whether some source has a video ready;
// the buttons' ready sign shows it.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/sdk/AdMediation.h"
#include "engine/sdk/AdNetwork.h"

class RewardedVideoAdScene : public engine::Component {
public:
    // Reward type of the latest request; the argument of every raise. Empty until the
    // first request.
    std::string videotype;
    // Placement 1's and placement 2's current objects; replaced on every load.
    std::shared_ptr<engine::RewardedVideoAd> rewardedVideoAd;
    std::shared_ptr<engine::RewardedVideoAd> s2sRewardedVideoAd;
    // The placement has finished loading and has not been shown since.
    bool isLoaded1 = false;
    bool isLoaded2 = false;
    // The latest video of the placement has been closed.
    bool didClose1 = false;
    bool didClose2 = false;
    // "1", or "2" after an ad network load failure; only the "_ShowFail:" report uses it.
    std::string errorvalue = "1";
    // Prefix of the broker's reports: empty until its first frame, then "Main", then
    // the view of the latest request.
    std::string viewname;
    // Some source has a video ready.
    bool loadsucc = false;

    // Raised with the reward type when a reward has been earned. Listeners add and
    // remove themselves; raising with none does nothing.
    static inline engine::Event<const std::string&> RewardedVideo;

    // The broker registered in Playerinfo, or nullptr when none lives.
    static RewardedVideoAdScene* current();

    // The request. video: the reward type ("power", "speed", "earning", "skin",
    // "over"), passed back by RewardedVideo; view: the view name for the reports
    // ("UpgradeVideo", "SkinULVideo", "GetX3Video"). Returns nothing: success comes
    // only as RewardedVideo.
    void ShowRewardedVideo(const std::string& video, const std::string& view);

    // (Re)create and load one placement's object. The old object is not disposed and
    // isLoaded1 / isLoaded2 stays as it was.
    void LoadRewardedVideo1();
    void LoadRewardedVideo2();

    // Handlers of the ad mediation SDK's rewarded video events.
    void RewardedVideoAdRewardedEvent(const engine::MediationPlacement& placement);
    void RewardedVideoAdLoadFailedDemandOnlyEvent(const std::string& instanceId,
                                                  const engine::MediationError& error);
    void RewardedVideoAvailabilityChangedEvent(bool available);
    void RewardedVideoAdLoadedDemandOnlyEvent(const std::string& instanceId);
    void RewardedVideoAdShowFailedEvent(const engine::MediationError& error);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void reflect(engine::Fields& f) override;

private:
    void wire(engine::RewardedVideoAd& ad, int placement);
    void loadFailed(int placement, const std::string& message);
    bool m_subscribed = false;
};
