// The frame: fixed steps for uneven frame times, the cap, time scale and call lists.

#include <gtest/gtest.h>

#include "Recorder.h"

using engine::Engine;

namespace {
class Counter : public engine::Component {
public:
    int fixed = 0, updates = 0;
    float lastFixedDelta = 0.0f;
    void FixedUpdate() override {
        ++fixed;
        lastFixedDelta = engine::time().deltaTime;
    }
    void Update() override { ++updates; }
};
}  // namespace

TEST(FrameTest, FixedStepsFollowGameTimeForUnevenFrames) {
    struct Case {
        std::vector<float> frames;
        int expectedSteps;
    };
    const std::vector<Case> cases = {
        {{1.0f / 60}, 0},                        // shorter than one step
        {{1.0f / 60, 1.0f / 60, 1.0f / 60}, 2},  // 0.05 s
        {{0.05f}, 2},
        {{0.1f, 0.001f, 0.019f}, 6},             // 0.12 s in three uneven frames
        {{1.0f}, 16},                            // capped at 0.3333 s of game time
    };
    for (const Case& c : cases) {
        Engine engine;
        auto* counter = engine::createObject("C")->addComponent<Counter>();
        engine.runFrame(0.0f);  // Start
        for (float dt : c.frames) engine.runFrame(dt);
        EXPECT_EQ(counter->fixed, c.expectedSteps) << "frames: " << c.frames.size() << " first " << c.frames[0];
        if (counter->fixed > 0) {
            EXPECT_FLOAT_EQ(counter->lastFixedDelta, 0.02f);
        }
    }
}

TEST(FrameTest, SixtyFramesOfASecondMakeFiftyStepsWithoutDrift) {
    Engine engine;
    auto* counter = engine::createObject("C")->addComponent<Counter>();
    for (int i = 0; i < 600; ++i) engine.runFrame(kFrame);
    EXPECT_EQ(counter->fixed, 500);
    EXPECT_EQ(counter->updates, 600);
    EXPECT_NEAR(engine.time().time, 10.0, 1e-4);
}

TEST(FrameTest, TimeScaleZeroStopsFixedStepsButNotUpdates) {
    Engine engine;
    auto* counter = engine::createObject("C")->addComponent<Counter>();
    engine.time().timeScale = 0.0f;
    for (int i = 0; i < 30; ++i) engine.runFrame(kFrame);
    EXPECT_EQ(counter->fixed, 0);
    EXPECT_EQ(counter->updates, 30);
    EXPECT_EQ(engine.time().deltaTime, 0.0f);
    EXPECT_FLOAT_EQ(engine.time().unscaledDeltaTime, kFrame);
}

TEST(FrameTest, ComponentsWithoutAnUpdateLeaveTheCallList) {
    Engine engine;
    for (int i = 0; i < 10; ++i) engine::createObject("plain")->addComponent<engine::Component>();
    engine::createObject("counter")->addComponent<Counter>();
    engine.runFrame(kFrame);
    engine.runFrame(kFrame);
    EXPECT_EQ(engine.world().callListSize(engine::Component::kUpdate), 1u);
    EXPECT_EQ(engine.world().callListSize(engine::Component::kFixedUpdate), 1u);
}
