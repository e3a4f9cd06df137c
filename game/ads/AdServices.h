#pragma once
// Where the ad and analytics components live: one object, "AdServices", that survives
// every scene load and carries, in this order, MyAppStart, PartnerHook,
// AnalyticsStarter, SocialSDKStarter, RewardedVideoAdScene and InterstitialAdScene.
// So the brokers registered in Playerinfo stay alive from the first scene to the end
// of the process, and the menu, the results screen and the card panel always find
// them there.
//
// addAdServices(scene) puts the object into a scene being built; the first scene of
// the game calls it (and the match scene too, so that a match started on its own
// has its brokers). It is idempotent: in a scene that already has the object it adds
// nothing, and when the object already lives from an earlier scene, the new copy
// removes itself before any of its components wakes, so the services start once per
// process.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Scenes.h"

class AdServices : public engine::Component {
public:
    static constexpr const char* kObjectName = "AdServices";
    // The AdServices that persists; none before the first is made.
    static inline engine::Handle<AdServices> instance;

    void Awake() override;
};

void addAdServices(engine::SceneBuilder& scene);

// Tells the simulated ad network which knob answers each placement of this build and
// registers the simulated partner class. registerGameContent() calls it.
void registerAdContent();
