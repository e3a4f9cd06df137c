/*
 * Keeps one object carrying the ad and partner components alive across scene loads. addAdServices
 * puts that object into a scene under construction, and Awake then either claims the shared
 * instance or retires the object as a duplicate. registerAdContent works apart from both, giving
 * the engine each placement's role and the partner class.
 */
#include "game/ads/AdServices.h"

#include "engine/core/Engine.h"
#include "engine/sdk/AdNetwork.h"
#include "engine/sdk/Partner.h"
#include "game/ads/AdBuildSettings.h"
#include "game/ads/AnalyticsStarter.h"
#include "game/ads/InterstitialAdScene.h"
#include "game/ads/MyAppStart.h"
#include "game/ads/PartnerHook.h"
#include "game/ads/RewardedVideoAdScene.h"
#include "game/ads/SocialSDKStarter.h"

void AdServices::Awake() {
    if (instance && instance.get() != this) {
        // The services already run: hiding the copy here keeps its other components
        // asleep (they come after this one), so nothing starts twice.
        gameObject().setActive(false);
        engine::destroy(&gameObject());
        return;
    }
    // Reached when no instance is set, or when this object already holds it.
    instance = this;
    engine::dontDestroyOnLoad(&gameObject());
}

void addAdServices(engine::SceneBuilder& scene) {
    // Checks the builder's roots, so a second call on the same builder adds nothing.
    for (const auto& root : scene.roots())
        if (root->getComponent<AdServices>()) return;
    engine::GameObject* o = scene.create(AdServices::kObjectName);
    // AdServices has to stay first, since its Awake must hide a duplicate before the components
    // below wake.
    o->addComponent<AdServices>();
    o->addComponent<MyAppStart>();
    o->addComponent<PartnerHook>();
    o->addComponent<AnalyticsStarter>();
    o->addComponent<SocialSDKStarter>();
    o->addComponent<RewardedVideoAdScene>();
    o->addComponent<InterstitialAdScene>();
}

void registerAdContent() {
    using engine::PlacementRole;
    engine::AdNetwork::describePlacement(std::string(AdBuildSettings::Rewarded1Id),
                                         PlacementRole::Rewarded1);
    engine::AdNetwork::describePlacement(std::string(AdBuildSettings::Rewarded2Id),
                                         PlacementRole::Rewarded2);
    engine::AdNetwork::describePlacement(std::string(AdBuildSettings::InterstitialId),
                                         PlacementRole::Interstitial);
    engine::AdNetwork::describePlacement(std::string(AdBuildSettings::BannerId),
                                         PlacementRole::Banner);
    engine::Partner::registerClass(std::string(AdBuildSettings::PartnerClass));
}
