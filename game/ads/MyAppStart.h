#pragma once
// Brings up the two ad services and the bottom banner.
//
// When created it starts the ad network. Before its first frame it loads the ad
// network's 50-high banner (shown at the bottom once loaded; if it fails, the ad
// mediation SDK's banner is asked for instead, once), then starts the ad mediation
// SDK with the game's application key. The banner is never hidden, reloaded or
// disposed afterwards. While it lives it tells the ad mediation SDK when the app is
// paused and resumed.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/sdk/AdNetwork.h"

class MyAppStart : public engine::Component {
public:
    // The ad mediation SDK's application key (a build setting).
    static const std::string appKey;
    // The current ad network banner, or none.
    std::shared_ptr<engine::BannerAd> adView;

    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;

    // Replaces the ad network banner with a new one and starts loading it.
    void initbanner();
    // Asks the ad mediation SDK for its standard banner at the bottom of the screen.
    void loadmediationbanner();

    void reflect(engine::Fields& f) override;
};
