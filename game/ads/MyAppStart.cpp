/*
 * Initialises the ad network in Awake, then in Start loads its banner and brings up the mediation
 * SDK. The banner's own callbacks decide what follows: a load shows it, a failure turns to
 * loadmediationbanner().
 */
#include "game/ads/MyAppStart.h"

#include "engine/core/GameObject.h"
#include "engine/sdk/AdMediation.h"
#include "game/ads/AdBuildSettings.h"

const std::string MyAppStart::appKey(AdBuildSettings::MediationAppKey);

void MyAppStart::Awake() {
    engine::AdNetwork::initialize();
}

void MyAppStart::Start() {
    initbanner();
    engine::AdMediation::setClientSideCallbacks(true);
    engine::AdMediation::validateIntegration();
    engine::AdMediation::init(appKey);
}

void MyAppStart::initbanner() {
    // Lets a repeated call replace the banner without leaving the former one undisposed.
    if (adView) adView->dispose();
    adView = engine::BannerAd::create(std::string(AdBuildSettings::BannerId),
                                      engine::BannerSize::Banner50);
    adView->registerWith(gameObject());
    // The banner stores this callback, so capturing a strong pointer would keep the banner alive
    // through itself.
    std::weak_ptr<engine::BannerAd> weak = adView;
    engine::Handle<MyAppStart> self(this);
    adView->didLoad = [weak] {
        if (auto banner = weak.lock()) banner->showAt(engine::BannerPosition::Bottom);
    };
    // The handle makes a failure that arrives after this component is gone harmless.
    adView->didFailWithError = [self](const std::string&) {
        if (MyAppStart* s = self.get()) s->loadmediationbanner();
    };
    adView->willLogImpression = [] {};
    adView->didClick = [] {};
    adView->load();
}

void MyAppStart::loadmediationbanner() {
    engine::AdMediation::loadBanner(engine::MediationBannerSize::Banner,
                                    engine::MediationBannerPosition::Bottom);
}

void MyAppStart::OnApplicationPause(bool paused) {
    engine::AdMediation::onApplicationPause(paused);
}

void MyAppStart::reflect(engine::Fields& f) {
    f.addReadOnly("adView", "bool", [this] { return engine::Json(adView != nullptr); });
}
