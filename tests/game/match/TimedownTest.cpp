// The countdown: "mm:ss" once a second, the big number in the last ten seconds, the
// results panel when the time is up and "00:00" / "0" a frame later.
#include "engine/ui/Text.h"
#include "game/match/Timedown.h"
#include "tests/game/match/HudFixture.h"

namespace {

// Builds a small HUD around one Timedown and steps it by frames, sixty to a second. start() makes
// the clock text, the hidden big number and the hidden results panel, wires them to the timer and
// loads the scene. The helpers read back what those objects show, so start() has to run before
// them.
class TimedownTest : public HudFixture {
protected:
    void start(int seconds) {
        load(0, [seconds](engine::SceneBuilder& b) {
            engine::GameObject* canvas = b.roots()[1].get();
            engine::GameObject* clock = uibuild::rect(b, canvas, "time", {1, 1}, {0, 0}, {200, 80});
            auto* text = uibuild::text(clock, "", 40, {1, 1, 1, 1});
            engine::GameObject* big =
                uibuild::rect(b, canvas, "Countdown", {0.5f, 0.5f}, {0, 0}, {200, 200});
            uibuild::text(big, "", 200, {1, 1, 1, 1});
            big->setActive(false);
            engine::GameObject* panel = b.create("gameover", canvas);
            panel->setActive(false);
            auto* timer = clock->addComponent<Timedown>();
            timer->text = text;
            timer->time = seconds;
            timer->gameoverview = panel;
            timer->Countdown = big;
        });
        // The builder's timer is a local that hides the member, so the member is set here, from
        // the scene just loaded.
        timer = engine::find("time")->getComponent<Timedown>();
    }
    std::string clock() const { return timer->text->text; }
    // The true lets find() reach inactive objects; without it the lookup gives null while the
    // number is hidden.
    static engine::GameObject& big() { return *engine::find("Canvas/Countdown", true); }
    static std::string bigText() { return big().getComponent<engine::ui::Text>()->text; }
    static bool resultsShown() { return engine::find("Canvas/gameover", true)->activeSelf(); }

    Timedown* timer = nullptr;
};

TEST_F(TimedownTest, SixtyFiveSecondsCountDownToTheResultsPanel) {
    start(65);
    EXPECT_EQ(clock(), "01:05");
    EXPECT_FALSE(big().activeSelf());
    frames(60);
    EXPECT_EQ(clock(), "01:04");
    frames(54 * 60);  // 55 s in: 10 left
    EXPECT_EQ(clock(), "00:10");
    EXPECT_TRUE(big().activeSelf());
    EXPECT_EQ(bigText(), "10");
    frames(9 * 60);
    EXPECT_EQ(clock(), "00:01");
    EXPECT_EQ(bigText(), "1");
    EXPECT_FALSE(resultsShown());
    EXPECT_FALSE(timer->isover);
    frames(60);  // 65 s in
    EXPECT_TRUE(resultsShown());
    EXPECT_TRUE(timer->isover);
    frames(1);
    EXPECT_EQ(clock(), "00:00");
    EXPECT_EQ(bigText(), "0");
    // Two more seconds, which would take a timer that kept counting below zero.
    frames(120);  // it never counts on
    EXPECT_EQ(timer->time, 0);
    EXPECT_EQ(clock(), "00:00");
}

TEST_F(TimedownTest, NoTimeLeftOpensTheResultsAtOnce) {
    // A negative start has to look the same as zero, with no minus sign on the clock.
    for (int seconds : {0, -5}) {
        SCOPED_TRACE(seconds);
        start(seconds);
        EXPECT_TRUE(resultsShown());
        EXPECT_TRUE(timer->isover);
        frames(1);
        EXPECT_EQ(clock(), "00:00");
        EXPECT_EQ(bigText(), "0");
    }
}

TEST_F(TimedownTest, MinutesAndSecondsAreZeroPaddedAndTheClockHoldsAtTimeScaleZero) {
    start(125);
    EXPECT_EQ(clock(), "02:05");
    engine::time().timeScale = 0.0f;
    // Five seconds' worth of frames: a clock that ignored the scale would read 02:00.
    frames(300);
    EXPECT_EQ(clock(), "02:05");
    engine::time().timeScale = 1.0f;
    frames(60);
    EXPECT_EQ(clock(), "02:04");
}

}  // namespace
