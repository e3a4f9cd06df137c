// A wreck says why: the revive offer and the results name what ended the run (a
// stronger rival as it was at the crash, the explosion, or the countdown), on the
// real match scene and through the real death paths.

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/sdk/AdMediation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/SceneNames.h"
#include "game/match/Carinfo.h"
#include "game/match/PlayerC.h"
#include "game/match/Timedown.h"
#include "game/menus/gameover.h"
#include "game/menus/reborn.h"
#include "game/world/bigbang.h"
#include "tests/game/menus/MenuFixture.h"

namespace {

enum class End {
    Rammed,             // a rival of level 3 named "Bruiser" rams the level-1 car
    Exploded,           // the roaming explosion catches the car
    TimeUp,             // the countdown runs out
    RevivedThenTimeUp,  // rammed, revived by a video, then the countdown runs out
};

struct WreckCase {
    const char* name;
    End end;
    bool offer;         // the record allows a revive
    const char* cause;  // on the revive offer; nullptr: no offer comes
    const char* title;  // of the results
    const char* reason;
};

// The match loaded, its car, the car's stats and the countdown at hand.
class WreckFixture : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        load(names::kMatchScene);
        driver = component<PlayerC>();
        car = driver ? driver->getComponent<Carinfo>() : nullptr;
        clock = component<Timedown>();
        ASSERT_TRUE(driver && car && clock);
    }
    void ram() {
        engine::GameObject* rival = engine::find("Enemy");
        ASSERT_NE(rival, nullptr);
        auto* theirs = rival->getComponent<Carinfo>();
        theirs->name = "Bruiser";
        theirs->level = 3;
        engine::Collision hit;
        hit.gameObject = &driver->gameObject();
        theirs->OnCollisionEnter(hit);
        ASSERT_TRUE(driver->isdead);
        // What the rival becomes after the crash does not change what wrecked the car.
        theirs->name = "Someone else";
        theirs->level = 5;
    }
    void explode() {
        auto* blast = component<bigbang>();
        ASSERT_NE(blast, nullptr);
        blast->OnTriggerEnter(*driver->getComponent<engine::BoxCollider>());
        ASSERT_TRUE(driver->isdead);
    }
    void runOut() {
        clock->time = 1;
        seconds(2.1f);
        ASSERT_TRUE(clock->isover);
    }
    static std::string textOf(const engine::Handle<engine::ui::Text>& t) {
        return t ? t->text : "<none>";
    }

    PlayerC* driver = nullptr;
    Carinfo* car = nullptr;
    Timedown* clock = nullptr;
};

class WreckCauseTest : public WreckFixture, public ::testing::WithParamInterface<WreckCase> {};
using CountdownTest = WreckFixture;

TEST_P(WreckCauseTest, TheOfferAndTheResultsSayWhatEndedTheRun) {
    const WreckCase& c = GetParam();
    Playerinfo::Instance().isreborn = c.offer;
    switch (c.end) {
        case End::Rammed:
        case End::RevivedThenTimeUp:
            ram();
            break;
        case End::Exploded:
            explode();
            break;
        case End::TimeUp:
            runOut();
            break;
    }
    if (c.end != End::TimeUp) seconds(1.1f);

    auto* offer = component<reborn>();
    if (c.cause) {
        ASSERT_TRUE(offer && offer->gameObject().activeSelf());
        EXPECT_EQ(textOf(offer->causetext), c.cause);
        if (c.end == End::RevivedThenTimeUp) {
            engine::AdMediation::rewardedVideoAdRewardedEvent().raise(engine::MediationPlacement{});
            ASSERT_FALSE(driver->isdead);
            runOut();
        } else {
            ASSERT_TRUE(click(&offer->cancel->gameObject()));
        }
    } else {
        EXPECT_FALSE(offer && offer->gameObject().activeSelf()) << "no revive offer";
    }
    frames(1);
    auto* results = component<gameover>();
    ASSERT_TRUE(results && results->gameObject().activeSelf());
    EXPECT_EQ(textOf(results->title), c.title);
    EXPECT_EQ(textOf(results->reason), c.reason);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, WreckCauseTest,
    ::testing::Values(
        WreckCase{"rammedWithOffer", End::Rammed, true, "Rammed by Bruiser (LV 3)", "WRECKED!",
                  "Rammed by Bruiser (LV 3)"},
        WreckCase{"rammed", End::Rammed, false, nullptr, "WRECKED!", "Rammed by Bruiser (LV 3)"},
        WreckCase{"explodedWithOffer", End::Exploded, true, "Caught in the explosion", "WRECKED!",
                  "Caught in the explosion"},
        WreckCase{"exploded", End::Exploded, false, nullptr, "WRECKED!", "Caught in the explosion"},
        WreckCase{"timeUp", End::TimeUp, false, nullptr, "MATCH OVER", "Time's up"},
        WreckCase{"revivedThenTimeUp", End::RevivedThenTimeUp, true, "Rammed by Bruiser (LV 3)",
                  "MATCH OVER", "Time's up"}),
    [](const ::testing::TestParamInfo<WreckCase>& info) { return info.param.name; });

// The countdown stops when the results open: it does not run out beneath them.
TEST_F(CountdownTest, TheCountdownStopsWhenTheResultsOpen) {
    clock->time = 8;
    seconds(1.5f);
    ram();
    seconds(1.1f);
    ASSERT_TRUE(component<gameover>()->gameObject().activeSelf());
    const int stopped = clock->time;
    const std::string shown = textOf(clock->text);
    seconds(10.0f);
    EXPECT_EQ(clock->time, stopped);
    EXPECT_EQ(textOf(clock->text), shown);
    EXPECT_FALSE(clock->isover);
    EXPECT_FALSE(clock->Countdown->activeSelf()) << "the big number goes with the match";
    EXPECT_EQ(textOf(component<gameover>()->reason), "Rammed by Bruiser (LV 3)");
}

}  // namespace
