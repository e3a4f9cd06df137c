/*
 * Runs one interstitial at a time through a loop of load, show, close and load again. The SDK's
 * callbacks drive it: didLoad opens the gate that ShowInterstitial() checks, didFailWithError
 * schedules retryLater(), and didClose starts the next round. The callbacks that need the broker
 * reach it through a handle, so one arriving after its destruction does nothing.
 */
#include "game/ads/InterstitialAdScene.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "game/ads/AdBuildSettings.h"
#include "game/ads/Analyticsreport.h"
#include "game/progress/Playerinfo.h"

namespace {

constexpr std::string_view kTag = "ads";
std::string idx() {
    return std::to_string(Playerinfo::Instance().playidx);
}

// Loads `ad` again after `seconds`, unless it has been replaced or disposed by then.
engine::Routine retryLater(engine::Handle<InterstitialAdScene> broker,
                           std::weak_ptr<engine::InterstitialAd> weak, float seconds) {
    // The ad is locked only after the wait, so a pending retry does not keep a replaced ad alive.
    co_await engine::WaitForSeconds{seconds};
    InterstitialAdScene* b = broker.get();
    auto ad = weak.lock();
    // Comparing with the broker's current ad stops a late retry from loading an ad that has since
    // been replaced.
    if (!b || !ad || ad != b->interstitialAd || ad->isDisposed()) co_return;
    ad->load();
}

}  // namespace

InterstitialAdScene* InterstitialAdScene::current() {
    return dynamic_cast<InterstitialAdScene*>(Playerinfo::Instance().InterstitialAdScene.get());
}

void InterstitialAdScene::Start() {
    Playerinfo::Instance().InterstitialAdScene = this;
    LoadInterstitial();
}

void InterstitialAdScene::LoadInterstitial() {
    interstitialAd = engine::InterstitialAd::create(std::string(AdBuildSettings::InterstitialId));
    engine::InterstitialAd& ad = *interstitialAd;
    ad.registerWith(gameObject());
    engine::Handle<InterstitialAdScene> self(this);
    auto on = [self](auto fn) {
        return [self, fn](auto&&... args) {
            if (InterstitialAdScene* b = self.get()) fn(*b, args...);
        };
    };
    // The failure callback is stored in the ad itself; a strong pointer captured there would make
    // the ad own itself and never be freed.
    std::weak_ptr<engine::InterstitialAd> weak = interstitialAd;
    ad.didLoad = on([](InterstitialAdScene& b) {
        b.isLoaded = true;
        b.didClose = false;
        b.m_retryDelay = kFirstRetrySeconds;
        Analyticsreport::report("FourGameInt_ShowSuccess:" + idx());
    });
    ad.didFailWithError = on([weak](InterstitialAdScene& b, const std::string& message) {
        // The routine gets the present delay before it is doubled, so failures in a row wait 1, 2,
        // 4, 8, 16, 32, then 60 seconds each time.
        b.startRoutine(retryLater(&b, weak, b.m_retryDelay));
        b.m_retryDelay = std::min(b.m_retryDelay * 2.0f, kMaxRetrySeconds);
        b.errorcode = 2;
        engine::logInfo(kTag, "Interstitial ad failed to load with error: {}", message);
    });
    ad.willLogImpression = [] { engine::logInfo(kTag, "Interstitial ad logged impression."); };
    ad.didClick = [] {
        Analyticsreport::report("FourGameInt_Click:" + idx());
        engine::logInfo(kTag, "Interstitial ad clicked.");
    };
    ad.didClose = on([](InterstitialAdScene& b) {
        engine::logInfo(kTag, "Interstitial ad did close.");
        b.didClose = true;
        if (b.interstitialAd) b.interstitialAd->dispose();
        // Listeners run before the next ad is created.
        Interstitial.raise();
        b.LoadInterstitial();
    });
    ad.screenDestroyed = on([](InterstitialAdScene& b) {
        if (b.didClose) return;
        engine::logInfo(kTag, "Interstitial activity destroyed without being closed first.");
        engine::logInfo(kTag, "Game should resume.");
    });
    ad.load();
}

void InterstitialAdScene::ShowInterstitial() {
    // Also covers a request made before Start(), when interstitialAd is still null.
    if (!isLoaded) {
        Analyticsreport::report("FourGameInt_ShowFail:" + std::to_string(errorcode) + ":" + idx());
        return;
    }
    interstitialAd->show();
    // An ad is shown once; the flag comes back with didLoad of its successor. Until then a new
    // request reports code 1, or 2 if that load has failed.
    isLoaded = false;
    errorcode = 1;
}

void InterstitialAdScene::OnDestroy() {
    // Disposing also makes a retry still waiting give up, as retryLater() checks isDisposed().
    if (interstitialAd) interstitialAd->dispose();
    engine::logInfo(kTag, "InterstitialAdTest was destroyed!");
}

void InterstitialAdScene::reflect(engine::Fields& f) {
    f.add("isLoaded", isLoaded);
    f.add("didClose", didClose);
    f.add("errorcode", errorcode);
    f.addReadOnly("retryDelay", "float", [this] { return engine::jsonFloat(m_retryDelay); });
    // Scripts and the inspector make a request as the main menu would (set it to true).
    f.addProperty(
        "ShowInterstitial", "bool", [] { return engine::Json(false); },
        [this](const engine::Json& j) {
            // A value that is not a bool is refused; false is accepted but requests nothing.
            if (!j.is_boolean()) return false;
            if (j.get<bool>()) ShowInterstitial();
            return true;
        });
}
