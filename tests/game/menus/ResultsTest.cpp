// The results and the revive offer: payouts, the ranking and the player's row, the
// rival difficulty, kill milestones, the revive countdown and the collider's return.

#include <fmt/format.h>

#include "engine/audio/AudioSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/sdk/AdMediation.h"
#include "engine/sdk/AdScreen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/SceneNames.h"
#include "game/ads/RewardedVideoAdScene.h"
#include "game/match/Carinfo.h"
#include "game/match/PlayerC.h"
#include "game/match/Timedown.h"
#include "game/menus/MatchPause.h"
#include "game/menus/gameover.h"
#include "game/menus/reborn.h"
#include "tests/game/FreshGame.h"
#include "tests/game/menus/MenuFixture.h"

namespace {

using engine::GameObject;

// A results panel with `rows` ranking rows over cars of the given names and
// experience; the car at `playerIndex` is the player's.
struct Podium {
    GameObject* panel = nullptr;
    std::vector<GameObject*> rows;
    std::vector<Carinfo*> cars;
};

// The builder runs later, when show() loads "test_podium", so the lambda copies the cars, the
// index and the row count instead of referring to the caller's temporaries.
void registerPodium(const std::vector<std::pair<std::string, int>>& cars, int playerIndex,
                    int rows) {
    engine::SceneRegistry::registerScene("test_podium", [=](engine::SceneBuilder& b) {
        auto* results = b.create("gameover");
        // The panel starts hidden so that show() can fill in names and experience first.
        // Activating it earlier would rank blank cars.
        results->setActive(false);
        auto* panel = results->addComponent<gameover>();
        GameObject* list = b.create("name", results);
        panel->name = list;
        for (int i = 0; i < rows; ++i) {
            GameObject* row = b.create("row", list);
            b.create("name", row)->addComponent<engine::ui::Text>();
            b.create("value", row)->addComponent<engine::ui::Text>();
            // The marker starts hidden in each row, so a visible one in a test was switched on by
            // the panel.
            b.create("self", row)->setActive(false);
        }
        for (std::size_t i = 0; i < cars.size(); ++i) {
            GameObject* car = b.create(static_cast<int>(i) == playerIndex ? "player" : "Enemy");
            auto* info = car->addComponent<Carinfo>();
            panel->player.emplace_back(info);
            // Only the player's car carries a PlayerC, and the panel is handed that component.
            // This ties the player to a car and not to the text in Carinfo::name, which show()
            // sets freely.
            if (static_cast<int>(i) == playerIndex) panel->playerC = car->addComponent<PlayerC>();
        }
    });
}

class ResultsTest : public MenuFixture {
protected:
    // Loads the podium, gives the cars their names and experience, and shows the panel.
    gameover& show(const std::vector<std::pair<std::string, int>>& cars, int playerIndex,
                   int rows) {
        registerPodium(cars, playerIndex, rows);
        load("test_podium");
        auto* panel = component<gameover>();
        // Names and experience go in after the load's first frame and before the activation, so
        // the ranking works from these values.
        for (std::size_t i = 0; i < cars.size(); ++i) {
            panel->player[i]->name = cars[i].first;
            panel->player[i]->exp = cars[i].second;
        }
        panel->gameObject().setActive(true);
        frames(1);
        return *panel;
    }
    // Works for "name" and "value" only: "self" has no Text, and neither lookup is checked for
    // null.
    static std::string rowText(GameObject* row, const char* child) {
        return row->findChild(child)->getComponent<engine::ui::Text>()->text;
    }
};

TEST_F(ResultsTest, TheNextButtonPaysHalfTheMatchGoldAndTheVideoThreeTimesThat) {
    struct Case {
        int current, plain, tripled;
    };
    // The half is rounded down before it is tripled: 101 gives 50 and then 150, not 151, and 7
    // gives 3 and then 9, not 10.
    for (const Case c : {Case{0, 0, 0}, Case{7, 3, 9}, Case{101, 50, 150}}) {
        for (bool video : {false, true}) {
            testsupport::freshRecord();
            Playerinfo& r = Playerinfo::Instance();
            gameover& panel = show({{"player", 10}}, 0, 1);
            // The record is set after the panel is up, so the payout has to read the gold at the
            // press and not keep a figure from its activation.
            r.gold = 1000;
            r.current = c.current;
            r.level = 5;
            if (video) {
                // Raising the event directly takes the path of a finished video without playing
                // one.
                RewardedVideoAdScene::RewardedVideo.raise(std::string("over"));
            } else {
                panel.backfunc();
            }
            EXPECT_EQ(r.gold, 1000 + (video ? c.tripled : c.plain))
                << c.current << (video ? " tripled" : " plain");
            EXPECT_EQ(r.current, 0);
            EXPECT_EQ(r.level, 1);
            // Gold stays between 1000 and 1150 here, so four digits and two bars make exactly the
            // six characters compared.
            EXPECT_EQ(saved().substr(0, 6), fmt::format("|{}|", r.gold));
            frames(1);
            EXPECT_EQ(eng->activeSceneName(), names::kMenuScene);
            // A second raise after the payout pays nothing more.
            RewardedVideoAdScene::RewardedVideo.raise(std::string("over"));
        }
    }
    // Gold at the limit stays there: neither payout wraps it negative.
    for (bool video : {false, true}) {
        testsupport::freshRecord();
        Playerinfo& r = Playerinfo::Instance();
        gameover& panel = show({{"player", 10}}, 0, 1);
        // Only 647 gold fits below the int limit. The plain half is 1073741823, which overflows
        // when added, and three times that is already too large for an int by itself.
        r.gold = 2147483000;
        r.current = 2147483647;
        if (video) {
            RewardedVideoAdScene::RewardedVideo.raise(std::string("over"));
        } else {
            panel.backfunc();
        }
        EXPECT_EQ(r.gold, 2147483647) << (video ? "tripled" : "plain");
        // Lets the change to the menu happen before the next case loads its podium.
        frames(1);
    }
}

TEST_F(ResultsTest, TiesGoToTheEarlierCarAndAPlaceBelowFirstLowersTheRivals) {
    Playerinfo::Instance().ailevel = 3;
    // Ray and the player both have 40. Ray's car is listed first and keeps first place, so the
    // player is second and the difficulty drops from 3 to 1.
    gameover& panel = show({{"Ray", 40}, {"player", 40}, {"Tom", 12}}, 1, 3);
    EXPECT_EQ(panel.place, 2);
    EXPECT_EQ(Playerinfo::Instance().ailevel, 1);
    EXPECT_EQ(rowText(panel.ranking[0].get(), "name"), "Ray");
    EXPECT_EQ(rowText(panel.ranking[1].get(), "name"), "player");
    EXPECT_EQ(rowText(panel.ranking[2].get(), "value"), "12");
    EXPECT_TRUE(panel.ranking[1]->findChild("self")->activeSelf());
    EXPECT_FALSE(panel.ranking[0]->findChild("self")->activeSelf());
    EXPECT_EQ(Playerinfo::Instance().rank, 15) << "5 ranking points a row";
    EXPECT_NE(analytics().find("Over_GameOver:1:2"), std::string::npos);
}

TEST_F(ResultsTest, ARenamedDriverIsStillFoundByTheirCar) {
    // The player came last under a new name: no rise in difficulty for that.
    Playerinfo::Instance().ailevel = 2;
    // The player's car is index 1, "Zed" with 5. The order is Ray 90, "player" 30, Zed 5, so the
    // marker belongs on the third row. A search by name would stop at the second.
    gameover& panel = show({{"Ray", 90}, {"Zed", 5}, {"player", 30}}, 1, 3);
    EXPECT_EQ(panel.place, 3);
    EXPECT_TRUE(panel.ranking[2]->findChild("self")->activeSelf());
    EXPECT_FALSE(panel.ranking[1]->findChild("self")->activeSelf())
        << "a rival named \"player\" is not the player";
    EXPECT_EQ(Playerinfo::Instance().ailevel, 0);
}

TEST_F(ResultsTest, TheRivalDifficultyStepsUpOneForAWinAndDownTwoOtherwiseWithinZeroToThree) {
    struct Case {
        int ailevel, place, next;
    };
    // Two cases reach the limits: a win at 3 stays at 3, and 1 less 2 would be -1 but ends at 0.
    // The others are plain steps, such as 3 less 2 giving 1.
    for (const Case c : {Case{0, 1, 1}, Case{3, 1, 3}, Case{2, 2, 0}, Case{1, 8, 0}, Case{3, 4, 1}})
        EXPECT_EQ(gameover::nextAilevel(c.ailevel, c.place), c.next)
            << c.ailevel << " at place " << c.place;
}

TEST_F(ResultsTest, OneResultsScreenPaysAtMostTheMilestoneAtTheCurrentIndex) {
    gameover& panel = show({{"player", 1}}, 0, 1);
    Playerinfo& r = Playerinfo::Instance();
    auto pay = [&](int kills) {
        const int before = r.gold;
        // cal() gets the level by reference and moves it on when it pays, so repeated calls climb
        // the milestones. The gold difference shows what a single call paid.
        panel.cal(r.killzombiesarr, r.killzombiesgold, kills, r.zombieslevel, "zombies");
        return r.gold - before;
    };
    r.zombieslevel = 0;
    EXPECT_EQ(pay(500), 0) << "a count equal to the milestone does not pay yet";
    EXPECT_EQ(pay(501), 200);
    EXPECT_EQ(r.zombieslevel, 1);
    EXPECT_EQ(pay(700), 0);
    r.zombieslevel = 0;
    // 5000 kills are beyond the first three milestones, yet each call pays just one of them: 200,
    // then 300, then 400. The fourth is 5000 itself and needs a count above it.
    EXPECT_EQ(pay(5000), 200);
    EXPECT_EQ(pay(5000), 300);
    EXPECT_EQ(pay(5000), 400);
    EXPECT_EQ(pay(5000), 0) << "the 5000 milestone waits for the 5001st kill";
    EXPECT_EQ(pay(5001), 500);
    // Index 6 lies past the end of the milestones, so cal() has to check the level before it reads
    // either array.
    r.buildlevel = 6;
    const int before = r.gold;
    panel.cal(r.killbuildsarr, r.killbuildsgold, 999999, r.buildlevel, "build");
    EXPECT_EQ(r.gold, before) << "past the last milestone nothing more is paid";
}

class ReviveTest : public MenuFixture {
protected:
    // A match whose car has just been wrecked with the revive offer up.
    reborn& wreck() {
        load(names::kMatchScene);
        // The offer depends on this flag, and a revive clears it. Setting it here lets every
        // wreck() in a test get its offer.
        Playerinfo::Instance().isreborn = true;
        component<PlayerC>()->dead();
        seconds(1.1f);
        reborn* offer = component<reborn>();
        EXPECT_TRUE(offer && offer->gameObject().activeSelf());
        return *offer;
    }
};

TEST_F(ReviveTest, TheCountdownRunsByFramesWhileTheMatchStandsStill) {
    reborn& offer = wreck();
    auto shown = [&] { return offer.text->text; };
    EXPECT_EQ(eng->time().timeScale, 0.0f);
    // Stepping one frame at a time stops on the exact count. The number falls by one every 40
    // counts: 39 still shows 10, and 0 stands from 400 to 439.
    while (offer.idx < 39)
        frames(1);
    EXPECT_EQ(shown(), "10");
    while (offer.idx < 400)
        frames(1);
    EXPECT_EQ(shown(), "0");
    while (offer.idx < 439)
        frames(1);
    EXPECT_EQ(shown(), "0");
    EXPECT_FALSE(find("Canvas/gameover")->activeSelf());
    // The 440th count ends the offer: it closes, the results open and the time scale returns to 1.
    frames(1);
    EXPECT_FALSE(offer.gameObject().activeSelf());
    EXPECT_TRUE(find("Canvas/gameover")->activeSelf());
    EXPECT_EQ(eng->time().timeScale, 1.0f);
}

TEST_F(ReviveTest, TheOfferLastsAbout7Point3SecondsAtAnyFrameRate) {
    // Each case is a fresh match, wrecked with the offer up, then run at one frame time.
    for (const float frame : {1.0f / 30, 1.0f / 60, 1.0f / 144, 1.0f / 300}) {
        reborn& offer = wreck();
        // wreck() ran the offer's first frames at 1/60 s.
        double lasted = offer.idx / 60.0;
        // The 20 s limit ends the loop if the offer does not close, so a broken countdown fails
        // the check below instead of hanging.
        while (offer.gameObject().activeSelf() && lasted < 20.0) {
            eng->runFrame(frame);
            lasted += frame;
        }
        // The offer is 440 counts of 1/60 s. A 1/30 s frame spans two counts, so the close may be
        // seen one count late; the extra 1e-4 covers rounding in the summed frame times.
        EXPECT_NEAR(lasted, 440.0 / 60.0, 1.0 / 60.0 + 1e-4) << "frames of " << frame << " s";
        EXPECT_TRUE(find("Canvas/gameover")->activeSelf());
        EXPECT_EQ(offer.time, -1);
    }
}

TEST_F(ReviveTest, TheVideoHoldsTheOfferSoAReviveLateInItStillRevives) {
    reborn& offer = wreck();
    const int gold = Playerinfo::Instance().gold;
    // Count 430 leaves ten counts, about 0.17 s, far less than the video lasts. If the count ran
    // on behind it, the results would open before the reward came.
    while (offer.idx < 430)
        frames(1);
    ASSERT_TRUE(click(&offer.brebron->gameObject()));
    ASSERT_TRUE(engine::AdScreen::showing());
    const int idx = offer.idx;
    const auto frameCount = eng->time().frameCount;
    // The headless viewer watches the card's 5 s in frames of 1/60 s; the game stands.
    for (int i = 0; i < 300 && engine::AdScreen::showing(); ++i) {
        frames(1);
        ASSERT_EQ(offer.idx, idx);
        ASSERT_FALSE(find("Canvas/gameover")->activeSelf()) << "frame " << i;
    }
    // The engine's own frame count has not moved either, so the whole game was held and not just
    // the offer.
    EXPECT_EQ(eng->time().frameCount, frameCount);
    frames(3);
    EXPECT_FALSE(offer.gameObject().activeSelf());
    EXPECT_FALSE(component<PlayerC>()->isdead) << "revived";
    EXPECT_FALSE(find("Canvas/gameover")->activeSelf());
    // This video pays with the revive alone; the gold is untouched.
    EXPECT_EQ(Playerinfo::Instance().gold, gold);
}

TEST_F(ReviveTest, APauseHoldsTheCountAndTheMatch) {
    reborn& offer = wreck();
    frames(100);
    const int idx = offer.idx;
    key("P");
    auto* pause = component<MatchPause>();
    ASSERT_TRUE(pause && pause->isopen);
    EXPECT_TRUE(find("Canvas/pauseview")->activeSelf());
    EXPECT_TRUE(eng->applicationPaused());
    seconds(20.0f);
    // key() runs two frames of its own, so up to two counts may slip in around the press. Twenty
    // unpaused seconds would add 1200 and end the offer.
    EXPECT_LE(offer.idx, idx + 2) << "the count waits while paused";
    EXPECT_FALSE(find("Canvas/gameover")->activeSelf());
    key("Escape");  // Escape is RESUME
    EXPECT_FALSE(pause->isopen);
    EXPECT_FALSE(eng->applicationPaused());
    // Resuming has to restore the scale found at the pause, which was 0 here. A fixed 1 would set
    // the match moving behind the offer.
    EXPECT_EQ(eng->time().timeScale, 0.0f) << "back to the offer's stopped match";
    frames(10);
    EXPECT_GT(offer.idx, idx + 2);
}

TEST_F(ReviveTest, AMatchPausesByKeyAndQuitsAsTheCountdownWouldAfterAConfirm) {
    load(names::kMatchScene);
    seconds(2.0f);
    auto* timer = component<Timedown>();
    auto* pause = component<MatchPause>();
    ASSERT_TRUE(timer && pause);
    // Each key is a toggle, so every round opens and closes the pause and leaves the match running
    // for the next key.
    for (const char* k : {"P", "Pause", "GamepadStart"}) {
        key(k);
        ASSERT_TRUE(pause->isopen) << k;
        EXPECT_EQ(eng->time().timeScale, 0.0f);
        EXPECT_TRUE(engine::AudioSystem::get()->paused()) << "the sounds stop";
        const int left = timer->time;
        seconds(3.0f);
        EXPECT_EQ(timer->time, left) << "the match countdown waits";
        key(k);
        EXPECT_FALSE(pause->isopen) << "the same key goes on: " << k;
        EXPECT_EQ(eng->time().timeScale, 1.0f);
        EXPECT_FALSE(engine::AudioSystem::get()->paused());
    }
    Playerinfo::Instance().current = 101;
    key("Pause");
    ASSERT_TRUE(click(find("Canvas/pauseview/card/quit")));
    EXPECT_TRUE(find("Canvas/quitconfirm")->activeSelf()) << "QUIT TO MENU asks first";
    // Escape acts on the topmost panel: here it closes the question, while with the pause panel
    // alone it resumes the match.
    key("Escape");  // no: back to the pause panel
    EXPECT_FALSE(find("Canvas/quitconfirm")->activeSelf());
    EXPECT_TRUE(pause->isopen);
    EXPECT_FALSE(find("Canvas/gameover")->activeSelf());
    ASSERT_TRUE(click(find("Canvas/pauseview/card/quit")));
    ASSERT_TRUE(click(find("Canvas/quitconfirm/card/yes")));
    EXPECT_FALSE(pause->isopen);
    // Quitting ends the match through the timer, so the results appear as after a full countdown;
    // 101 earned gold shows as 50.
    EXPECT_TRUE(timer->isover);
    EXPECT_TRUE(find("Canvas/gameover")->activeSelf());
    EXPECT_EQ(eng->time().timeScale, 1.0f);
    EXPECT_EQ(component<gameover>()->textgold->text, "50") << "pays what was earned so far";
    key("P");
    EXPECT_FALSE(pause->isopen) << "nothing pauses once the results are up";
}

TEST_F(ReviveTest, ARevivedCarDrivesAtOnceAndGetsItsColliderBackThreeSecondsLater) {
    reborn& offer = wreck();
    PlayerC* driver = component<PlayerC>();
    auto* box = driver->getComponent<engine::BoxCollider>();
    ASSERT_FALSE(box->enabled());
    // Raising the mediation event stands in for a watched video. No frame runs before the checks
    // up to the time scale, so the revive must be complete when raise() returns.
    engine::AdMediation::rewardedVideoAdRewardedEvent().raise(engine::MediationPlacement{});
    EXPECT_FALSE(Playerinfo::Instance().isreborn) << "one revive a match";
    EXPECT_FALSE(offer.gameObject().activeSelf());
    EXPECT_FALSE(driver->isdead);
    EXPECT_TRUE(driver->cargo->activeSelf());
    EXPECT_EQ(eng->time().timeScale, 1.0f);
    // Without its collider the car must not be simulated: it would drop through the road.
    const float road = driver->transform().position().y;
    auto* body = driver->getComponent<engine::Rigidbody>();
    // 2.9 s and then 0.2 s more bracket the three-second mark: the collider is still off just
    // before it and on at 3.1 s.
    seconds(2.9f);
    EXPECT_FALSE(box->enabled());
    EXPECT_NEAR(driver->transform().position().y, road, 0.05f);
    seconds(0.2f);
    EXPECT_TRUE(box->enabled());
    // The extra second lets the body be simulated again. An unchanged height then shows that the
    // collider holds the car on the road.
    seconds(1.0f);
    EXPECT_FALSE(body->isKinematic) << "pushed about again once the collider is back";
    EXPECT_NEAR(driver->transform().position().y, road, 0.05f);
}

}  // namespace
