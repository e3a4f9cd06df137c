// Holding the game: a held frame runs only the subsystems' heldFrame hooks, the game's
// clock stands still, the app-paused call comes on both edges of a hold, and holds
// take effect between frames. Also the 1/60 s step count of frame-counted rules.

#include <gtest/gtest.h>

#include "Recorder.h"
#include "engine/core/FrameSteps.h"

using engine::Engine;

namespace {

// Counts every call of the game's frame that it can see.
class GameSide : public engine::Component {
public:
    int starts = 0, fixed = 0, updates = 0, lates = 0, routineSteps = 0;
    std::vector<bool> pauses;
    void Start() override {
        ++starts;
        startRoutine(everyFrame());
    }
    void FixedUpdate() override { ++fixed; }
    void Update() override { ++updates; }
    void LateUpdate() override { ++lates; }
    void OnApplicationPause(bool paused) override { pauses.push_back(paused); }

private:
    engine::Routine everyFrame() {
        for (;;) {
            ++routineSteps;
            co_await engine::NextFrame{};
        }
    }
};

// A subsystem that records which hooks a frame ran.
class HookLog : public engine::Subsystem {
public:
    const char* name() const override { return "hooklog"; }
    void beginFrame() override { ++begins; }
    void fixedStep(float) override { ++steps; }
    void beforeUpdate(float) override { ++befores; }
    void endFrame() override { ++ends; }
    void applicationPaused(bool paused) override { pauses.push_back(paused); }
    void heldFrame(float seconds) override {
        ++held;
        heldSeconds += seconds;
    }
    int begins = 0, steps = 0, befores = 0, ends = 0, held = 0;
    double heldSeconds = 0;
    std::vector<bool> pauses;
};

struct HeldGame {
    Engine engine;
    HookLog* hooks = engine.addSubsystem(std::make_unique<HookLog>());
    GameSide* game = engine.world().createObject("game")->addComponent<GameSide>();
    void frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i)
            engine.runFrame(dt);
    }
};

TEST(HoldTest, NothingOfTheGameRunsWhileHeldAndItsClockStandsStill) {
    HeldGame g;
    g.frames(10);
    const auto time = g.engine.time();
    struct {
        int starts, fixed, updates, lates, routineSteps;
    } before{g.game->starts, g.game->fixed, g.game->updates, g.game->lates, g.game->routineSteps};
    struct {
        int begins, steps, befores, ends;
    } hooksBefore{g.hooks->begins, g.hooks->steps, g.hooks->befores, g.hooks->ends};

    g.engine.hold("ad");
    EXPECT_FALSE(g.engine.held()) << "a hold takes effect at the start of the next frame";
    g.frames(120);
    EXPECT_TRUE(g.engine.held());
    EXPECT_EQ(g.game->starts, before.starts);
    EXPECT_EQ(g.game->fixed, before.fixed);
    EXPECT_EQ(g.game->updates, before.updates);
    EXPECT_EQ(g.game->lates, before.lates);
    EXPECT_EQ(g.game->routineSteps, before.routineSteps);
    EXPECT_EQ(g.hooks->begins, hooksBefore.begins);
    EXPECT_EQ(g.hooks->steps, hooksBefore.steps) << "no physics step";
    EXPECT_EQ(g.hooks->befores, hooksBefore.befores) << "no navigation";
    EXPECT_EQ(g.hooks->ends, hooksBefore.ends);
    EXPECT_EQ(g.hooks->held, 120);
    EXPECT_NEAR(g.hooks->heldSeconds, 2.0, 1e-4);
    // The game's clock stands still; the platform's goes on.
    EXPECT_EQ(g.engine.time().time, time.time);
    EXPECT_EQ(g.engine.time().unscaledTime, time.unscaledTime);
    EXPECT_EQ(g.engine.time().frameCount, time.frameCount);
    EXPECT_EQ(g.engine.time().fixedTime, time.fixedTime);
    EXPECT_NEAR(g.engine.time().realTime, time.realTime + 2.0, 1e-4);
    EXPECT_EQ(g.engine.time().realFrameCount, time.realFrameCount + 120);
    EXPECT_EQ(g.engine.profile().update, 0.0);

    // Released inside a held frame's hook as the ad's close is: that frame stays held,
    // the next one runs the game again.
    g.engine.release("ad");
    g.frames(1);
    EXPECT_FALSE(g.engine.held());
    EXPECT_EQ(g.game->updates, before.updates + 1);
    EXPECT_EQ(g.game->routineSteps, before.routineSteps + 1);
    EXPECT_EQ(g.engine.time().frameCount, time.frameCount + 1);
    EXPECT_NEAR(g.engine.time().unscaledTime, time.unscaledTime + kFrame, 1e-6)
        << "the held seconds never reach the game's unscaled time";
}

TEST(HoldTest, TheAppPausedCallComesOnBothEdgesOnceWhateverOverlaps) {
    HeldGame g;
    g.frames(2);
    g.engine.hold("ad");
    g.engine.hold("ad");  // the same holder twice is one hold
    g.frames(1);
    EXPECT_EQ(g.game->pauses, std::vector<bool>{true});
    EXPECT_EQ(g.hooks->pauses, std::vector<bool>{true}) << "subsystems hear it first (sound)";
    // The window losing focus meanwhile, and a second holder, change nothing.
    g.engine.setApplicationPaused(true);
    g.engine.hold("other");
    g.frames(3);
    g.engine.release("ad");
    g.frames(3);
    EXPECT_TRUE(g.engine.held()) << "still held by the other";
    g.engine.setApplicationPaused(false);
    g.engine.release("other");
    g.frames(1);
    EXPECT_FALSE(g.engine.held());
    EXPECT_EQ(g.game->pauses, (std::vector<bool>{true, false}));
    // The game pausing itself is one more reason, not a hold: its frames go on.
    const int updates = g.game->updates;
    g.engine.pauseApplication("pause panel", true);
    g.frames(2);
    g.engine.pauseApplication("pause panel", false);
    EXPECT_EQ(g.game->updates, updates + 2);
    EXPECT_EQ(g.game->pauses, (std::vector<bool>{true, false, true, false}));
}

TEST(FrameStepsTest, CountsSixtiethsOfASecondAtAnyFrameRate) {
    struct Case {
        float frame;
        int frames;  // frames to 440 steps (7.33 s)
    };
    for (const Case c : {Case{1.0f / 30, 220}, Case{1.0f / 60, 440}, Case{1.0f / 144, 1056},
                         Case{1.0f / 300, 2200}}) {
        engine::FrameSteps steps;
        int frames = 0;
        while (steps.whole() < 440) {
            steps.advance(c.frame);
            ++frames;
        }
        EXPECT_NEAR(frames, c.frames, 1) << "frames of " << c.frame << " s";
    }
    // Headless frames are exactly one step each, however many.
    engine::FrameSteps steps;
    for (int i = 0; i < 100000; ++i)
        ASSERT_EQ(steps.advance(1.0f / 60.0f), 1) << "frame " << i;
    EXPECT_EQ(engine::FrameSteps::of(1.0f / 60.0f), 1.0f);
    EXPECT_NEAR(engine::FrameSteps::of(1.0f / 144.0f), 60.0f / 144.0f, 1e-6f);
}

}  // namespace
