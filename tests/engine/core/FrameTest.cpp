// The frame: fixed steps for uneven frame times, the cap, time scale and call lists.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "Recorder.h"
#include "engine/core/FrameProfileCsv.h"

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
        {{0.1f, 0.001f, 0.019f}, 6},  // 0.12 s in three uneven frames
        {{1.0f}, 16},                 // capped at 0.3333 s of game time
    };
    for (const Case& c : cases) {
        Engine engine;
        auto* counter = engine::createObject("C")->addComponent<Counter>();
        engine.runFrame(0.0f);  // Start
        for (float dt : c.frames)
            engine.runFrame(dt);
        EXPECT_EQ(counter->fixed, c.expectedSteps)
            << "frames: " << c.frames.size() << " first " << c.frames[0];
        if (counter->fixed > 0) {
            EXPECT_FLOAT_EQ(counter->lastFixedDelta, 0.02f);
        }
    }
}

TEST(FrameTest, SixtyFramesOfASecondMakeFiftyStepsWithoutDrift) {
    Engine engine;
    auto* counter = engine::createObject("C")->addComponent<Counter>();
    for (int i = 0; i < 600; ++i)
        engine.runFrame(kFrame);
    EXPECT_EQ(counter->fixed, 500);
    EXPECT_EQ(counter->updates, 600);
    EXPECT_NEAR(engine.time().time, 10.0, 1e-4);
}

TEST(FrameTest, TimeScaleZeroStopsFixedStepsButNotUpdates) {
    Engine engine;
    auto* counter = engine::createObject("C")->addComponent<Counter>();
    engine.time().timeScale = 0.0f;
    for (int i = 0; i < 30; ++i)
        engine.runFrame(kFrame);
    EXPECT_EQ(counter->fixed, 0);
    EXPECT_EQ(counter->updates, 30);
    EXPECT_EQ(engine.time().deltaTime, 0.0f);
    EXPECT_FLOAT_EQ(engine.time().unscaledDeltaTime, kFrame);
}

TEST(FrameTest, ComponentsWithoutAnUpdateLeaveTheCallList) {
    Engine engine;
    for (int i = 0; i < 10; ++i)
        engine::createObject("plain")->addComponent<engine::Component>();
    engine::createObject("counter")->addComponent<Counter>();
    engine.runFrame(kFrame);
    engine.runFrame(kFrame);
    EXPECT_EQ(engine.world().callListSize(engine::Component::kUpdate), 1u);
    EXPECT_EQ(engine.world().callListSize(engine::Component::kFixedUpdate), 1u);
}

namespace {
// Writes its number into a shared list each Update.
class Numbered : public engine::Component {
public:
    int number = 0;
    std::vector<int>* order = nullptr;
    void Update() override { order->push_back(number); }
};
}  // namespace

TEST(FrameTest, HidingAndShowingKeepsTheUpdateOrderWhetherOrNotTheListIsCompacted) {
    Engine engine;
    std::vector<int> order;
    std::vector<engine::GameObject*> objects;
    for (int i = 0; i < 12; ++i) {
        engine::GameObject* o = engine::createObject("n");
        auto* n = o->addComponent<Numbered>();
        n->number = i;
        n->order = &order;
        objects.push_back(o);
    }
    engine.runFrame(kFrame);
    // Each step hides or shows objects between frames; a shown one joins at the end.
    struct Step {
        std::vector<int> hide, show;
        std::vector<int> expected;
    };
    const std::vector<Step> steps = {
        {{5}, {}, {0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11}},     // one hole: left in the list
        {{}, {5}, {0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 5}},  // back, at the end
        {{0, 2, 4, 6}, {}, {1, 3, 7, 8, 9, 10, 11, 5}},     // enough holes to close them
        {{11}, {2, 0}, {1, 3, 7, 8, 9, 10, 5, 2, 0}},       // shown in the order asked
        {{1, 3, 7, 8, 9, 10}, {}, {5, 2, 0}},               // most of the list gone
    };
    for (const Step& step : steps) {
        for (int i : step.hide)
            objects[static_cast<std::size_t>(i)]->setActive(false);
        for (int i : step.show)
            objects[static_cast<std::size_t>(i)]->setActive(true);
        order.clear();
        engine.runFrame(kFrame);
        EXPECT_EQ(order, step.expected);
        EXPECT_EQ(engine.world().callListSize(engine::Component::kUpdate), step.expected.size());
    }
}

namespace {
// Loads a scene from inside Update, or starts a nested frame: both are faults.
class Reentrant : public engine::Component {
public:
    bool nestedFrame = false;
    void Update() override {
        if (nestedFrame)
            Engine::current().runFrame(kFrame);
        else
            Engine::current().loadSceneNow("anything");
    }
};

// Counts the hooks the frame runs on a subsystem, so the profile can be checked
// against what really happened.
class HookCounter : public engine::Subsystem {
public:
    int fixedSteps = 0, frames = 0;
    const char* name() const override { return "hooks"; }
    void fixedStep(float) override { ++fixedSteps; }
    void endFrame() override { ++frames; }
};
}  // namespace

TEST(FrameTest, LoadingASceneOrRunningAFrameFromInsideAFrameIsCaught) {
    for (bool nested : {false, true}) {
        EXPECT_DEATH(
            {
                Engine engine;
                engine::createObject("R")->addComponent<Reentrant>()->nestedFrame = nested;
                engine.runFrame(kFrame);
            },
            nested ? "runFrame entered from inside a frame"
                   : "loadSceneNow called from inside a frame");
    }
}

TEST(FrameTest, TheProfileCountsTheFramesFixedStepsAndIsNotLeftInFrame) {
    Engine engine;
    auto* hooks = engine.addSubsystem(std::make_unique<HookCounter>());
    engine::createObject("C")->addComponent<Counter>();
    int steps = 0;
    for (float dt : {0.0f, 0.05f, 0.01f, 1.0f}) {
        engine.runFrame(dt);
        steps += engine.profile().fixedSteps;
        EXPECT_FALSE(engine.inFrame());
        const engine::FrameProfile& p = engine.profile();
        EXPECT_GE(p.total, p.simulation() - 1e-6);   // the phases are parts of the whole
        EXPECT_EQ(p.renderSubmit + p.present, 0.0);  // headless: nothing drawn
    }
    EXPECT_EQ(steps, hooks->fixedSteps);
    EXPECT_EQ(steps, 2 + 1 + 16);  // 0.05 s, then 0.06 s in all, then the capped second
    EXPECT_EQ(hooks->frames, 4);
}

TEST(FrameTest, TheProfileCsvHasARowAFrameWithTheHeadersColumns) {
    const auto path = std::filesystem::temp_directory_path() / "crush-frame-profile-test.csv";
    {
        Engine engine;
        engine::FrameProfileCsv csv(path.string());
        ASSERT_TRUE(csv.ok());
        for (int i = 0; i < 3; ++i) {
            engine.runFrame(0.05f);
            csv.write(engine.time().frameCount, engine.profile());
        }
    }
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], engine::FrameProfileCsv::header(engine::FrameProfile{}));
    const auto columns = [](const std::string& l) { return std::count(l.begin(), l.end(), ','); };
    for (std::size_t i = 1; i < lines.size(); ++i) {
        EXPECT_EQ(columns(lines[i]), columns(lines[0])) << lines[i];
        EXPECT_EQ(lines[i].substr(0, lines[i].find(',')), std::to_string(i));
    }
    std::filesystem::remove(path);
    EXPECT_FALSE(engine::FrameProfileCsv("/nonexistent-dir/x.csv").ok());
}
