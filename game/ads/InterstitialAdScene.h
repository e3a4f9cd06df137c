#pragma once
// The interstitial broker: keeps one full-screen interstitial of the ad network
// loaded and shows it on request.
//
// The main menu finds it in Playerinfo (field InterstitialAdScene, set before the
// broker's first frame; InterstitialAdScene::current() reads it), calls
// ShowInterstitial() on the match starts its counter picks, and starts the match when
// the static Interstitial event comes, which is raised once the player has closed the
// interstitial. Asked while nothing is loaded, the broker only reports
// "FourGameInt_ShowFail:" + errorcode + ":" + idx: no ad, no event.
//
// After every close the old interstitial is disposed and a new one loads at once. A
// load that fails is retried on the same object after a pause that starts at
// kFirstRetrySeconds and doubles up to kMaxRetrySeconds, back to the start after a
// load succeeds (retrying at once would spin against a failing network and flood
// the log and the analytics file).

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/sdk/AdNetwork.h"

class InterstitialAdScene : public engine::Component {
public:
    static constexpr float kFirstRetrySeconds = 1.0f;
    static constexpr float kMaxRetrySeconds = 60.0f;

    // The current interstitial; replaced after every close.
    std::shared_ptr<engine::InterstitialAd> interstitialAd;
    // The current interstitial has finished loading and has not been shown.
    bool isLoaded = false;
    // The latest shown interstitial has been closed.
    bool didClose = false;
    // 1 at construction and after every show, 2 after a load failure; only the
    // "FourGameInt_ShowFail:" report uses it.
    int errorcode = 1;

    // Raised after an interstitial has been closed. Raising with no listener does nothing.
    static inline engine::Event<> Interstitial;

    // The broker registered in Playerinfo, or nullptr when none lives.
    static InterstitialAdScene* current();

    // The request. Returns nothing; the close comes as Interstitial.
    void ShowInterstitial();
    // Creates and loads a new interstitial.
    void LoadInterstitial();

    // Seconds the next retry of a failed load waits (game time).
    float retryDelay() const { return m_retryDelay; }

    void Start() override;
    void OnDestroy() override;
    void reflect(engine::Fields& f) override;

private:
    float m_retryDelay = kFirstRetrySeconds;
};
