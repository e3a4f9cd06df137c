// Start-up of the ad and analytics services on the AdServices object: what each
// start-up component does, once per process, the banner and its fallback, the pause
// forwarding, the social service's knobs and the partner call.

#include "engine/sdk/AdMediation.h"
#include "engine/sdk/AnalyticsSdk.h"
#include "engine/sdk/Partner.h"
#include "engine/sdk/SocialSdk.h"
#include "tests/game/ads/AdsFixture.h"

namespace {

using StartupTest = AdsFixture;

TEST_F(StartupTest, TheServicesStartAndTheBrokersRegister) {
    ASSERT_TRUE(eng->loadSceneNow(kScene));
    // The rewarded broker registers when created, the interstitial one before its first frame.
    EXPECT_NE(RewardedVideoAdScene::current(), nullptr);
    EXPECT_EQ(InterstitialAdScene::current(), nullptr);
    EXPECT_EQ(rewarded().viewname, "");
    frames(1);
    EXPECT_NE(InterstitialAdScene::current(), nullptr);
    EXPECT_EQ(rewarded().viewname, "Main");
    EXPECT_TRUE(engine::AnalyticsSdk::initialized());
    const auto& m = engine::AdMediation::record();
    EXPECT_TRUE(m.clientSideCallbacks);
    EXPECT_TRUE(m.integrationChecked);
    EXPECT_EQ(m.initCalls, 1);
    EXPECT_EQ(m.appKeyLength, 8u);
    EXPECT_EQ(engine::Partner::calls(), 1);
    EXPECT_EQ(engine::Partner::lastKeyLength(), 32u);
    EXPECT_EQ(engine::SocialSdk::activations(), 0);
    seconds(0.6f);
    EXPECT_EQ(engine::SocialSdk::activations(), 1);
}

TEST_F(StartupTest, AddingTheServicesAgainChangesNothing) {
    boot();
    RewardedVideoAdScene* first = RewardedVideoAdScene::current();
    InterstitialAdScene* firstInterstitial = InterstitialAdScene::current();
    engine::SceneRegistry::registerScene("ads_twice", [](engine::SceneBuilder& s) {
        addAdServices(s);
        addAdServices(s);
    });
    ASSERT_TRUE(eng->loadSceneNow("ads_twice"));
    frames(2);
    int objects = 0;
    for (const auto& root : eng->world().roots())
        objects += root->name() == AdServices::kObjectName;
    EXPECT_EQ(objects, 1);
    EXPECT_EQ(RewardedVideoAdScene::current(), first);
    EXPECT_EQ(InterstitialAdScene::current(), firstInterstitial);
    EXPECT_EQ(count(designs(), "Main_VideoLoad:1"), 1);
    EXPECT_EQ(engine::AdMediation::record().initCalls, 1);
    EXPECT_EQ(engine::Partner::calls(), 1);
}

struct BannerCase {
    const char* banner;
    int mediationRequests;
};

class BannerTest : public AdsFixture, public ::testing::WithParamInterface<BannerCase> {};

TEST_P(BannerTest, TheNetworkBannerComesFirstAndTheMediationOneOnlyOnItsFailure) {
    knob("banner", GetParam().banner);
    boot();
    EXPECT_FALSE(engine::AdScreen::bannerShown());
    seconds(2.0f);
    const auto& m = engine::AdMediation::record();
    EXPECT_EQ(m.bannerRequests, GetParam().mediationRequests);
    EXPECT_EQ(m.bannerPosition, engine::MediationBannerPosition::Bottom);
    EXPECT_EQ(m.bannerSize, engine::MediationBannerSize::Banner);
    // Either way a banner ends up along the bottom.
    EXPECT_TRUE(engine::AdScreen::bannerShown());
}

INSTANTIATE_TEST_SUITE_P(Network, BannerTest,
                         ::testing::Values(BannerCase{"fill", 0}, BannerCase{"fail:no fill", 1}));

TEST_F(StartupTest, PauseAndResumeAreForwardedToTheMediationSdk) {
    boot();
    eng->setApplicationPaused(true);
    eng->setApplicationPaused(false);
    EXPECT_EQ(engine::AdMediation::record().pauses, (std::vector<bool>{true, false}));
    // A full-screen video holds the game as on a phone: paused when it covers the
    // app, back when it is gone (the headless viewer watches it to the end).
    seconds(1.0f);
    ASSERT_TRUE(engine::AdMediation::isRewardedVideoAvailable());
    engine::AdMediation::showRewardedVideo();
    frames(2);
    EXPECT_TRUE(eng->held());
    EXPECT_EQ(engine::AdMediation::record().pauses, (std::vector<bool>{true, false, true}));
    seconds(6.0f);
    EXPECT_FALSE(eng->held());
    EXPECT_EQ(engine::AdMediation::record().pauses, (std::vector<bool>{true, false, true, false}));
}

TEST_F(StartupTest, ASocialServiceThatStaysDownIsNotActivated) {
    knob("social", "down");
    boot();
    seconds(5.0f);
    EXPECT_FALSE(engine::SocialSdk::isInitialized());
    EXPECT_EQ(engine::SocialSdk::activations(), 0);
    // App events are handed over all the same.
    EXPECT_EQ(count(apps(), "Main_VideoLoad:1"), 1);
}

TEST_F(StartupTest, WhileTheSocialServiceHidesTheGamePlayStandsStill) {
    knob("social-hide", "1");
    boot();
    seconds(0.9f);
    EXPECT_FLOAT_EQ(eng->time().timeScale, 1.0f);
    seconds(0.2f);
    EXPECT_FLOAT_EQ(eng->time().timeScale, 0.0f);
    const double gameTime = eng->time().time;
    seconds(1.5f);
    EXPECT_DOUBLE_EQ(eng->time().time, gameTime);
    seconds(0.5f);
    EXPECT_FLOAT_EQ(eng->time().timeScale, 1.0f);
}

}  // namespace
