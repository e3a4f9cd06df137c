/*
 * Serves reward requests from two ad network placements and the mediation SDK, and turns their
 * callbacks into the one RewardedVideo event. Start() loads both placements and subscribes to the
 * mediation events; wire() attaches the callbacks that set isLoaded1 and isLoaded2, which
 * ShowRewardedVideo() then consults and clears. The latest request is shared state: videotype is
 * what a reward raises, and viewname prefixes the reports, including those of loads begun earlier.
 */
#include "game/ads/RewardedVideoAdScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/ads/AdBuildSettings.h"
#include "game/ads/Analyticsreport.h"
#include "game/progress/Playerinfo.h"

namespace {
constexpr std::string_view kTag = "ads";
std::string idx() {
    return std::to_string(Playerinfo::Instance().playidx);
}
}  // namespace

// A dead handle yields null, and so does a registered component of another type, so callers must
// check the result.
RewardedVideoAdScene* RewardedVideoAdScene::current() {
    return dynamic_cast<RewardedVideoAdScene*>(Playerinfo::Instance().RewardedVideoAdScene.get());
}

void RewardedVideoAdScene::Awake() {
    Playerinfo::Instance().RewardedVideoAdScene = this;
}

void RewardedVideoAdScene::Start() {
    // Set before the loads, because their callbacks put viewname in front of each report.
    viewname = "Main";
    LoadRewardedVideo1();
    LoadRewardedVideo2();
    Analyticsreport::report("Main_VideoLoad:" + idx());
    using engine::AdMediation;
    // The mediation events are global and these lambdas hold a bare this, so the second argument
    // serves as the key by which OnDestroy() removes them. A handler added here needs its matching
    // remove there.
    AdMediation::rewardedVideoAdRewardedEvent().add(
        [this](const engine::MediationPlacement& p) { RewardedVideoAdRewardedEvent(p); }, this);
    AdMediation::rewardedVideoAdLoadFailedDemandOnlyEvent().add(
        [this](const std::string& id, const engine::MediationError& e) {
            RewardedVideoAdLoadFailedDemandOnlyEvent(id, e);
        },
        this);
    AdMediation::rewardedVideoAvailabilityChangedEvent().add(
        [this](bool available) { RewardedVideoAvailabilityChangedEvent(available); }, this);
    AdMediation::rewardedVideoAdLoadedDemandOnlyEvent().add(
        [this](const std::string& id) { RewardedVideoAdLoadedDemandOnlyEvent(id); }, this);
    AdMediation::rewardedVideoAdShowFailedEvent().add(
        [this](const engine::MediationError& e) { RewardedVideoAdShowFailedEvent(e); }, this);
    m_subscribed = true;
}

void RewardedVideoAdScene::Update() {
    // The mediation SDK is polled as well, so its availability counts without any flag kept here.
    loadsucc = isLoaded1 || isLoaded2 || engine::AdMediation::isRewardedVideoAvailable();
}

void RewardedVideoAdScene::OnDestroy() {
    // A broker destroyed before its Start() has nothing to unsubscribe.
    if (m_subscribed) {
        using engine::AdMediation;
        AdMediation::rewardedVideoAdRewardedEvent().remove(this);
        AdMediation::rewardedVideoAdLoadFailedDemandOnlyEvent().remove(this);
        AdMediation::rewardedVideoAvailabilityChangedEvent().remove(this);
        AdMediation::rewardedVideoAdLoadedDemandOnlyEvent().remove(this);
        AdMediation::rewardedVideoAdShowFailedEvent().remove(this);
        m_subscribed = false;
    }
    if (rewardedVideoAd) rewardedVideoAd->dispose();
    if (s2sRewardedVideoAd) s2sRewardedVideoAd->dispose();
    engine::logInfo(kTag, "RewardedVideoAdTest was destroyed!");
}

void RewardedVideoAdScene::ShowRewardedVideo(const std::string& video, const std::string& view) {
    // View and type are stored before anything is shown, so callbacks of the shown video already
    // see this request. They change even when no source is ready.
    viewname = view;
    Analyticsreport::report(view + "_Click:" + idx());
    videotype = video;
    // If only placement 1 is ready, it is shown and placement 2 starts loading; once that has
    // loaded, the next request shows placement 2 and loads placement 1 again.
    if (isLoaded1) {
        rewardedVideoAd->show();
        isLoaded1 = false;
        // Back to "1", so a later "_ShowFail:" says "2" only if a load has failed since this show.
        errorvalue = "1";
        Analyticsreport::report(view + "_VideoLoad:" + idx());
        LoadRewardedVideo2();
    } else if (isLoaded2) {
        s2sRewardedVideoAd->show();
        isLoaded2 = false;
        errorvalue = "1";
        Analyticsreport::report(view + "_VideoLoad:" + idx());
        LoadRewardedVideo1();
    } else if (engine::AdMediation::isRewardedVideoAvailable()) {
        // This branch leaves both placements, their flags and errorvalue untouched, and sends no
        // "_VideoLoad:" report.
        engine::AdMediation::showRewardedVideo();
    } else {
        // With view "GetX3Video", a failed load before it and play index 5, the text is
        // "GetX3Video_ShowFail:2:5".
        Analyticsreport::report(view + "_ShowFail:" + errorvalue + ":" + idx());
    }
}

void RewardedVideoAdScene::LoadRewardedVideo1() {
    rewardedVideoAd = engine::RewardedVideoAd::create(std::string(AdBuildSettings::Rewarded1Id));
    // The callbacks are attached before load(), so that its outcome cannot come before there is
    // something to receive it.
    wire(*rewardedVideoAd, 1);
    rewardedVideoAd->load();
}

void RewardedVideoAdScene::LoadRewardedVideo2() {
    s2sRewardedVideoAd = engine::RewardedVideoAd::create(std::string(AdBuildSettings::Rewarded2Id));
    wire(*s2sRewardedVideoAd, 2);
    s2sRewardedVideoAd->load();
}

void RewardedVideoAdScene::wire(engine::RewardedVideoAd& ad, int placement) {
    ad.registerWith(gameObject());
    // The callbacks outlive nothing: they come through this object, and a broker that
    // is gone is skipped.
    engine::Handle<RewardedVideoAdScene> self(this);
    // Adapts a function that takes the broker first to whatever arguments the ad passes: none for
    // didLoad, the message for didFailWithError.
    auto on = [self](auto fn) {
        return [self, fn](auto&&... args) {
            if (RewardedVideoAdScene* b = self.get()) fn(*b, args...);
        };
    };
    // Each placement has its own pair of flags and its own object to dispose, hence two sets of
    // callbacks; those further down are common to both.
    if (placement == 1) {
        ad.didLoad = on([](RewardedVideoAdScene& b) {
            engine::logInfo(kTag, "RewardedVideo ad loaded.");
            // The prefix is read when the load finishes, not when it began: a load started under
            // "Main" may be reported under a later view.
            Analyticsreport::report(b.viewname + "_VideoLoadSucc:" + idx());
            b.isLoaded1 = true;
            b.didClose1 = false;
        });
        ad.didClose = on([](RewardedVideoAdScene& b) {
            b.didClose1 = true;
            if (b.rewardedVideoAd) b.rewardedVideoAd->dispose();
        });
        ad.videoScreenDestroyed = on([](RewardedVideoAdScene& b) {
            // After a normal close the flag is already set and the destroyed screen is no news;
            // the log lines are for a screen that went away without one.
            if (b.didClose1) return;
            engine::logInfo(kTag, "Rewarded video activity destroyed without being closed first.");
            engine::logInfo(kTag, "Game should resume. User should not get a reward.");
        });
    } else {
        ad.didLoad = on([](RewardedVideoAdScene& b) {
            engine::logInfo(kTag, "RewardedVideo ad loaded.");
            b.didClose2 = false;
            b.isLoaded2 = true;
            Analyticsreport::report(b.viewname + "_VideoLoadSucc:" + idx());
        });
        ad.didClose = on([](RewardedVideoAdScene& b) {
            engine::logInfo(kTag, "Rewarded video ad did close.");
            b.didClose2 = true;
            if (b.s2sRewardedVideoAd) b.s2sRewardedVideoAd->dispose();
        });
        ad.videoScreenDestroyed = on([](RewardedVideoAdScene& b) {
            if (b.didClose2) return;
            engine::logInfo(kTag, "Rewarded video activity destroyed without being closed first.");
            engine::logInfo(kTag, "Game should resume. User should not get a reward.");
        });
    }
    ad.didSucceed = [] { engine::logInfo(kTag, "Rewarded video ad validated by server"); };
    // One shown video, one raise: the network pays at the validation when one comes,
    // otherwise at the close, and nothing for a video left before its reward point.
    ad.didEarnReward = on([](RewardedVideoAdScene& b) { RewardedVideo.raise(b.videotype); });
    // Both placements share this callback, so the number is captured to tell them apart in
    // loadFailed().
    ad.didFailWithError = on([placement](RewardedVideoAdScene& b, const std::string& message) {
        b.loadFailed(placement, message);
    });
    ad.willLogImpression = [] { engine::logInfo(kTag, "RewardedVideo ad logged impression."); };
    ad.didClick = [] { engine::logInfo(kTag, "RewardedVideo ad clicked."); };
    ad.didFail = [] {
        engine::logInfo(kTag, "Rewarded video ad not validated, or no response from server");
    };
}

void RewardedVideoAdScene::loadFailed(int placement, const std::string& message) {
    // errorvalue becomes "2" for any failure, while the code below separates "no fill" from the
    // rest.
    errorvalue = "2";
    const std::string code = message == "no fill" ? "1" : "2";
    Analyticsreport::design(viewname + "_VideoLoadFail:" + code + ":" + idx());
    // The two services get different texts. If placement 1 fails with "no fill" under "Main" at
    // play index 3, the design event is "Main_VideoLoadFail:1:3" and the app event
    // "Main_VideoLoadFail:no fill:3".
    if (placement == 1)
        Analyticsreport::Socialevent(viewname + "_VideoLoadFail:" + message + ":" + idx());
    else
        Analyticsreport::Socialevent(viewname + "_VideoLoadFail" + code + ":" + idx());
}

// The placement's own reward data is ignored; listeners get the type of the latest request.
void RewardedVideoAdScene::RewardedVideoAdRewardedEvent(const engine::MediationPlacement&) {
    RewardedVideo.raise(videotype);
}

void RewardedVideoAdScene::RewardedVideoAdLoadFailedDemandOnlyEvent(
    const std::string&, const engine::MediationError& error) {
    Analyticsreport::report(viewname + "_UpgradeVideo_VideoLoadFail:" + std::to_string(error.code) +
                            ":" + idx());
}

// Only the change to available is reported; the change back passes silently, and loadsucc follows
// by its own polling.
void RewardedVideoAdScene::RewardedVideoAvailabilityChangedEvent(bool available) {
    if (available) Analyticsreport::report(viewname + "_VideoLoadSucc:" + idx());
}

void RewardedVideoAdScene::RewardedVideoAdLoadedDemandOnlyEvent(const std::string&) {}

// "_UpgradeVideo" is fixed text after the current view, so under "SkinULVideo" code 5 starts as
// "SkinULVideo_UpgradeVideo_ShowFail:5". The error's description ends the text in place of the
// play index.
void RewardedVideoAdScene::RewardedVideoAdShowFailedEvent(const engine::MediationError& error) {
    Analyticsreport::report(viewname + "_UpgradeVideo_ShowFail:" + std::to_string(error.code) +
                            ", description : " + error.description);
}

void RewardedVideoAdScene::reflect(engine::Fields& f) {
    f.add("videotype", videotype);
    f.add("isLoaded1", isLoaded1);
    f.add("isLoaded2", isLoaded2);
    f.add("didClose1", didClose1);
    f.add("didClose2", didClose2);
    f.add("errorvalue", errorvalue);
    f.add("viewname", viewname);
    f.addReadOnly("loadsucc", "bool", [this] { return engine::Json(loadsucc); });
    // Scripts and the inspector make a request as a screen would: "TYPE VIEW".
    f.addProperty(
        "ShowRewardedVideo", "string", [] { return engine::Json(""); },
        [this](const engine::Json& j) {
            if (!j.is_string()) return false;
            const std::string s = j.get<std::string>();
            // Splits at the first space: "power UpgradeVideo" gives type "power" and view
            // "UpgradeVideo". Further spaces stay in the view, and a text without a space is
            // refused before any request is made.
            const auto space = s.find(' ');
            if (space == std::string::npos) return false;
            ShowRewardedVideo(s.substr(0, space), s.substr(space + 1));
            return true;
        });
}
