// One shown rewarded video pays once, whichever source showed it: at the server's
// validation when one comes, otherwise at the close, and never for a video left
// before its reward point or whose screen went away.

#include "engine/sdk/AdMediation.h"
#include "engine/sdk/AdNetwork.h"
#include "engine/sdk/AdScreen.h"
#include "tests/engine/sdk/SdkFixture.h"

namespace {

using Calls = std::vector<std::string>;

constexpr const char* kPlain = "0000000000000001_0000000000000001";
constexpr const char* kValidated = "0000000000000001_0000000000000002";

struct PayoutCase {
    const char* name;
    const char* placement;  // kPlain, kValidated, or nullptr: the ad mediation's video
    const char* validation;
    const char* viewer;
    Calls calls;  // the callbacks of the shown video, in order (its screen goes after a close)
};

class RewardPayoutTest : public SdkFixture, public ::testing::WithParamInterface<PayoutCase> {
protected:
    void SetUp() override {
        SdkFixture::SetUp();
        engine::AdNetwork::describePlacement(kPlain, engine::PlacementRole::Rewarded1);
        engine::AdNetwork::describePlacement(kValidated, engine::PlacementRole::Rewarded2);
        engine::AdMediation::rewardedVideoAdRewardedEvent().add(
            [this](const engine::MediationPlacement&) { calls.push_back("reward"); }, this);
    }
    void TearDown() override {
        engine::AdMediation::rewardedVideoAdRewardedEvent().remove(this);
        SdkFixture::TearDown();
    }

    // A network video of `placement`, loaded, its callbacks noted in `calls`.
    std::shared_ptr<engine::RewardedVideoAd> loaded(const char* placement) {
        auto ad = engine::RewardedVideoAd::create(placement);
        ad->didSucceed = [this] { calls.push_back("validated"); };
        ad->didFail = [this] { calls.push_back("not validated"); };
        ad->didEarnReward = [this] { calls.push_back("reward"); };
        ad->didClose = [this] { calls.push_back("close"); };
        ad->videoScreenDestroyed = [this] { calls.push_back("gone"); };
        ad->load();
        seconds(0.6f);
        return ad;
    }

    Calls calls;
};

TEST_P(RewardPayoutTest, OneVideoPaysAtMostOnce) {
    const PayoutCase& c = GetParam();
    knob("validation", c.validation);
    knob("viewer", c.viewer);
    std::shared_ptr<engine::RewardedVideoAd> ad;
    if (c.placement) {
        ad = loaded(c.placement);
        ASSERT_TRUE(ad->isLoaded());
        ad->show();
    } else {
        engine::AdMediation::init("key");
        seconds(0.6f);
        ASSERT_TRUE(engine::AdMediation::isRewardedVideoAvailable());
        engine::AdMediation::showRewardedVideo();
    }
    ASSERT_TRUE(engine::AdScreen::showing());
    seconds(7.0f);
    EXPECT_FALSE(engine::AdScreen::showing());
    // Mediation videos report only their reward: the close is the card's own.
    Calls expected = c.calls;
    if (!c.placement) {
        std::erase(expected, "close");
        std::erase(expected, "gone");
    }
    EXPECT_EQ(calls, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, RewardPayoutTest,
    ::testing::Values(
        PayoutCase{
            "validated", kValidated, "ok", "watch", {"validated", "reward", "close", "gone"}},
        PayoutCase{"validationFailed",
                   kValidated,
                   "fail",
                   "watch",
                   {"not validated", "reward", "close", "gone"}},
        PayoutCase{"noValidationCame", kValidated, "none", "watch", {"reward", "close", "gone"}},
        PayoutCase{"validatedClosedEarly", kValidated, "ok", "close-early", {"close", "gone"}},
        PayoutCase{"validatedScreenGone", kValidated, "ok", "destroy", {"gone"}},
        PayoutCase{"plainWatched", kPlain, "ok", "watch", {"reward", "close", "gone"}},
        PayoutCase{"plainClicked", kPlain, "ok", "click", {"reward", "close", "gone"}},
        PayoutCase{"plainClosedEarly", kPlain, "ok", "close-early", {"close", "gone"}},
        PayoutCase{"plainScreenGone", kPlain, "ok", "destroy", {"gone"}},
        PayoutCase{"mediationWatched", nullptr, "ok", "watch", {"reward", "close", "gone"}},
        PayoutCase{"mediationClosedEarly", nullptr, "ok", "close-early", {"close", "gone"}},
        PayoutCase{"mediationScreenGone", nullptr, "ok", "destroy", {}}),
    [](const ::testing::TestParamInfo<PayoutCase>& info) { return info.param.name; });

// In the window the player closes the card once its countdown has run: a validated
// video has paid by then and the close adds nothing; without a validation the close
// pays.
class PlayerClosesTest : public SdkFixture {
protected:
    PlayerClosesTest() : SdkFixture(false) {}
};

TEST_F(PlayerClosesTest, TheCloseAfterTheCountdownPaysOnlyWhatTheValidationDidNot) {
    engine::AdNetwork::describePlacement(kValidated, engine::PlacementRole::Rewarded2);
    for (const char* validation : {"ok", "none"}) {
        knob("validation", validation);
        int rewards = 0;
        auto ad = engine::RewardedVideoAd::create(kValidated);
        ad->didEarnReward = [&] { ++rewards; };
        ad->load();
        seconds(0.6f);
        ad->show();
        seconds(5.2f);
        EXPECT_EQ(rewards, std::string(validation) == "ok" ? 1 : 0) << validation;
        input->key("Escape", true);
        frames(2);
        input->key("Escape", false);
        frames(2);
        EXPECT_FALSE(engine::AdScreen::showing());
        EXPECT_EQ(rewards, 1) << validation;
        // Nothing more comes for this video, however long the game runs on.
        seconds(6.0f);
        EXPECT_EQ(rewards, 1) << validation;
    }
}

}  // namespace
