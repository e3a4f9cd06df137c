// The full-screen ad card: its countdown, who may close it and how, and the input
// it keeps from the game while it is up.

#include "engine/sdk/AdScreen.h"
#include "tests/engine/sdk/SdkFixture.h"

namespace {

using engine::AdScreen;
using engine::Vec2;

// Tallies what a card's callbacks report. goneClosed starts false, so it says something only once
// gone is above zero.
struct Seen {
    int impressions = 0, rewards = 0, clicks = 0, closes = 0, gone = 0;
    bool goneClosed = false;
};

// The callbacks hold a reference to s, not a copy: the counts appear in the caller's Seen, and
// none of them may run after it has gone out of scope.
engine::FullScreenAd card(Seen& s) {
    engine::FullScreenAd ad;
    ad.label = "Test";
    ad.onImpression = [&s] { ++s.impressions; };
    ad.onRewardPoint = [&s] { ++s.rewards; };
    ad.onClick = [&s] { ++s.clicks; };
    ad.onClose = [&s] { ++s.closes; };
    ad.onGone = [&s](bool closed) {
        ++s.gone;
        s.goneClosed = closed;
    };
    return ad;
}

// The midpoint of a button's two corners, so the taps still land if the layout moves: corners at
// 10 and 30 give 20.
const Vec2 kClose = (AdScreen::kCloseMin + AdScreen::kCloseMax) * 0.5f;
const Vec2 kLearn = (AdScreen::kLearnMin + AdScreen::kLearnMax) * 0.5f;

// The window: the player, not the simulated viewer, watches.
class PlayerScreenTest : public SdkFixture {
protected:
    // ViewerTest takes the fixture's default instead, where the simulated viewer plays the card.
    PlayerScreenTest() : SdkFixture(false) {}
    // Runs a frame with the key down but none after the release, so the caller has to run the next
    // one.
    void press(const char* key) {
        input->key(key, true);
        frames(1);
        input->key(key, false);
    }
    // Press and release each get a frame of their own, because the card closes in the frame of the
    // release, not in that of the press.
    void tap(Vec2 at) {
        input->pointerDown(at);
        frames(1);
        input->pointerUp(at);
        frames(1);
    }
};

TEST_F(PlayerScreenTest, NothingClosesTheCardBeforeTheCountdownEnds) {
    Seen seen;
    ASSERT_TRUE(AdScreen::open(card(seen)));
    frames(2);
    EXPECT_EQ(seen.impressions, 1);
    tap(kClose);
    press("Escape");
    // Still short of the 5 s countdown, yet long enough for a close that was merely put off to
    // show.
    seconds(2.0f);
    EXPECT_TRUE(AdScreen::showing());
    EXPECT_FALSE(AdScreen::closable());
    EXPECT_EQ(seen.closes, 0);
    // Not two cards at once.
    Seen other;
    EXPECT_FALSE(AdScreen::open(card(other)));
}

// Each pass opens a new card, which works only if the one before has gone, since a second card is
// refused. The cast gives the list one element type; a bare nullptr beside string literals would
// not compile.
TEST_F(PlayerScreenTest, MouseKeysAndGamepadCloseItOnceAllowed) {
    // nullptr: the close button, by the pointer.
    for (const char* way :
         {static_cast<const char*>(nullptr), "Escape", "Return", "GamepadA", "GamepadStart"}) {
        SCOPED_TRACE(way ? way : "close button");
        Seen seen;
        ASSERT_TRUE(AdScreen::open(card(seen)));
        // The extra 0.1 s puts the check clearly past the end of the countdown. The reward has
        // come by then, before anything closes the card.
        seconds(AdScreen::kCountdownSeconds + 0.1f);
        EXPECT_TRUE(AdScreen::closable());
        EXPECT_EQ(seen.rewards, 1);
        if (way)
            press(way);
        else
            tap(kClose);
        // The close callback arrives a frame after the card disappears, so one frame would not be
        // enough.
        frames(2);
        EXPECT_FALSE(AdScreen::showing());
        EXPECT_EQ(seen.closes, 1);
        EXPECT_EQ(seen.gone, 1);
        EXPECT_TRUE(seen.goneClosed);
    }
}
TEST_F(PlayerScreenTest, LearnMoreIsTheClickAndATapElsewhereIsNothing) {
    Seen seen;
    ASSERT_TRUE(AdScreen::open(card(seen)));
    tap({100, 100});
    tap(kLearn);
    tap(kLearn);  // one click an ad
    frames(1);
    EXPECT_EQ(seen.clicks, 1);
    EXPECT_TRUE(AdScreen::showing());
}

TEST_F(PlayerScreenTest, TheGameSeesNoInputWhileTheCardIsUpNorThePressThatClosedIt) {
    input->key("Left", true);
    frames(1);
    // Shows that the key really reached the game, so that the false below is the card's doing.
    ASSERT_TRUE(input->keyHeld("Left"));
    Seen seen;
    ASSERT_TRUE(AdScreen::open(card(seen)));
    frames(1);
    EXPECT_FALSE(input->keyHeld("Left"));
    input->key("Left", false);
    seconds(AdScreen::kCountdownSeconds);
    input->pointerDown(kClose);
    frames(1);
    EXPECT_FALSE(input->pointerHeld());
    EXPECT_FALSE(input->pointerWentDown());
    input->pointerUp(kClose);
    frames(1);
    EXPECT_FALSE(AdScreen::showing());
    EXPECT_FALSE(input->pointerWentUp());  // the release that closed the ad is not the game's
    // Input is still blocked in the frame that closes the card; it takes one more for the block to
    // lift.
    frames(1);
    EXPECT_FALSE(input->blocked());
    input->pointerDown({500, 500});
    frames(1);
    EXPECT_TRUE(input->pointerWentDown());
}

// Headless: the simulated viewer plays the card.
struct ViewerCase {
    const char* viewer;
    int rewards, clicks, closes;
    bool goneClosed;
    float endsBy;  // seconds after opening
};

class ViewerTest : public SdkFixture, public ::testing::WithParamInterface<ViewerCase> {};

TEST_P(ViewerTest, TheSimulatedViewerFollowsTheKnob) {
    const ViewerCase& c = GetParam();
    knob("viewer", c.viewer);
    Seen seen;
    ASSERT_TRUE(AdScreen::open(card(seen)));
    // Brackets the end from both sides: with endsBy 5.0 the card must be up at 4.8 s and gone at
    // 5.2 s.
    seconds(c.endsBy - 0.2f);
    EXPECT_TRUE(AdScreen::showing());
    seconds(0.4f);
    EXPECT_FALSE(AdScreen::showing());
    frames(2);
    EXPECT_EQ(seen.impressions, 1);
    EXPECT_EQ(seen.rewards, c.rewards);
    EXPECT_EQ(seen.clicks, c.clicks);
    EXPECT_EQ(seen.closes, c.closes);
    EXPECT_EQ(seen.gone, 1);
    EXPECT_EQ(seen.goneClosed, c.goneClosed);
}

// A click does not cut the ad short: it still earns the reward and ends at 5 s. With "destroy" the
// screen goes without a close, so onGone reports false and onClose stays silent.
INSTANTIATE_TEST_SUITE_P(Knob, ViewerTest,
                         ::testing::Values(ViewerCase{"watch", 1, 0, 1, true, 5.0f},
                                           ViewerCase{"click", 1, 1, 1, true, 5.0f},
                                           ViewerCase{"close-early", 0, 0, 1, true, 2.0f},
                                           ViewerCase{"destroy", 0, 0, 0, false, 2.0f}),
                         [](const auto& info) {
                             std::string n = info.param.viewer;
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "close-early" becomes "close_early".
                             for (char& ch : n)
                                 if (ch == '-') ch = '_';
                             return n;
                         });

}  // namespace

namespace {

// The game under the card: what it would do each frame.
class Behind : public engine::Component {
public:
    int updates = 0;
    // Keeps every call in order, so a pause repeated in each held frame would show as extra
    // entries.
    std::vector<bool> pauses;
    void Update() override { ++updates; }
    void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
};

TEST_F(PlayerScreenTest, TheCardHoldsTheGameWhileItsOwnCountdownAndCallbacksGoOn) {
    auto* game = eng.world().createObject("game")->addComponent<Behind>();
    frames(2);
    Seen seen;
    int posted = 0;
    ASSERT_TRUE(AdScreen::open(card(seen)));
    // Falls due at 1 s, well inside the time the card holds the game.
    engine::SdkSystem::post(1.0f, [&] { ++posted; });
    // The baselines are read after the card opens and before another frame runs, so any game frame
    // under it would show. Exact equality suits the double too, as the clock must not move at all.
    const int updates = game->updates;
    const auto frameCount = eng.time().frameCount;
    const double unscaled = eng.time().unscaledTime;
    seconds(5.1f);
    EXPECT_EQ(game->updates, updates) << "no game frame under the card";
    EXPECT_EQ(eng.time().frameCount, frameCount);
    EXPECT_EQ(eng.time().unscaledTime, unscaled);
    EXPECT_EQ(game->pauses, std::vector<bool>{true});
    // The card's own clock is the platform's: it counted its 5 s in the held frames.
    EXPECT_EQ(seen.impressions, 1);
    EXPECT_EQ(seen.rewards, 1);
    EXPECT_EQ(posted, 1) << "the services' callbacks arrive while the game is held";
    EXPECT_TRUE(AdScreen::closable());
    tap(kClose);  // pressed in one held frame, closed in the next
    EXPECT_FALSE(AdScreen::showing());
    EXPECT_TRUE(eng.held()) << "the frame that closes the card is still held";
    EXPECT_EQ(seen.closes, 0) << "the close is delivered a frame later";
    frames(1);
    EXPECT_FALSE(eng.held());
    // Exactly one more: the held frames are not made up for afterwards.
    EXPECT_EQ(game->updates, updates + 1) << "the frame after the close, the game goes on";
    EXPECT_EQ(seen.closes, 1);
    EXPECT_EQ(game->pauses, (std::vector<bool>{true, false}));
}

}  // namespace
