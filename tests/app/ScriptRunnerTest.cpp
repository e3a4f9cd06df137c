// The automation language on a small fixture scene: targets, operators, waits,
// pointer input and the messages of failures.

#include <gtest/gtest.h>

#include <sstream>

#include "app/ScriptRunner.h"
#include "engine/core/Records.h"
#include "engine/input/Input.h"

using engine::Engine;
using engine::SceneBuilder;

namespace {

// Counts its FixedUpdates and remembers the pointer it saw, like a joystick would.
class Probe : public engine::Component {
public:
    int steps = 0;
    float speed = 2.5f;
    engine::Vec3 offset{1, 2, 3};
    std::vector<int> list{4, 5, 6};
    std::string label = "hello";
    bool sawDown = false;
    void FixedUpdate() override {
        ++steps;
        if (auto* in = engine::Input::get(); in && in->pointerWentDown()) sawDown = true;
    }
    void reflect(engine::Fields& f) override {
        f.add("steps", steps).add("speed", speed).add("offset", offset).add("list", list).add("label", label);
        f.add("sawDown", sawDown);
    }
};

// Makes an object named "late" on its third frame, as a scene still loading would.
class LateMaker : public engine::Component {
public:
    int frames = 0;
    void Update() override {
        if (++frames == 3) engine::createObject("late");
    }
    void reflect(engine::Fields& f) override { f.add("frames", frames); }
};

struct Record {
    int count = 3;
    std::vector<int> skins{0, 7};
} g_record;

class ScriptRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Input::install(engine);
        engine::SceneRegistry::registerScene("script_fixture", [](SceneBuilder& b) {
            engine::GameObject* canvas = b.create("Canvas");
            b.create("txt", canvas)->setActive(false);
            engine::GameObject* p = b.create("probe");
            p->setTag("Player");
            p->addComponent<Probe>();
            p->transform().setLocalPosition({1.5f, 0, 3});
            b.create("Main Camera", canvas)->transform().setLocalPosition({0, 7, 0});
        });
        engine::registerRecord("Fixture", [](engine::Fields& f) {
            f.add("count", g_record.count).add("skins", g_record.skins);
        });
        g_record = Record{};
    }
    int run(const std::string& text) {
        out.str("");
        err.str("");
        ScriptRunner runner(
            engine,
            [this] {
                engine.runFrame(1.0f / 60.0f);
                return true;
            },
            out, err);
        return runner.runText(text, "fixture.txt");
    }
    Engine engine;
    std::ostringstream out, err;
};

}  // namespace

TEST_F(ScriptRunnerTest, ASessionOfCommandsPasses) {
    const int status = run(R"(
        # nothing is loaded until the first scene line
        scene script_fixture
        set probe:Probe.speed 4          # a scene setting before the first frame
        expect probe:Probe.steps == 0
        get probe:Transform.position
        expect probe:Transform.position.x ~= 1.5
        expect probe:Probe.list[1] == 5
        expect probe:Probe.label contains "ell"
        expect probe:Probe.list contains 6
        expect Canvas/txt:Object.active == false
        expect *Probe:Object.tag == "Player"
        set probe:Transform.position [0,0,9]
        expect probe:Transform.position == [0,0,9]
        seconds 1
        expect probe:Probe.steps == 50
        until probe:Probe.steps >= 60 max 1
        expect probe:Probe.speed == 4
        expect @Fixture.count == 3
        set @Fixture.skins [0,7,12]
        expect @Fixture.skins[2] == 12
        expect probe:Probe.steps > @Fixture.count
        # names with spaces are quoted
        set "Canvas/Main Camera":Transform.localPosition [0,9,0]
        expect "Canvas/Main Camera":Transform.position.y == 9
        expect probe:Probe.speed < "Canvas/Main Camera":Transform.position.y
    )");
    EXPECT_EQ(status, 0) << err.str();
    EXPECT_EQ(out.str(), "probe:Transform.position = [1.5,0,3]\n");
    EXPECT_EQ(g_record.skins, (std::vector<int>{0, 7, 12}));
}

TEST_F(ScriptRunnerTest, AQuickTapBetweenTwoFixedStepsIsStillSeen) {
    const int status = run(R"(
        scene script_fixture
        frames 1
        pointer down 540 960
        pointer up
        frames 2
        expect probe:Probe.sawDown == true
    )");
    EXPECT_EQ(status, 0) << err.str();
}

TEST_F(ScriptRunnerTest, FailuresNameTheFileLineTargetAndValues) {
    struct Case {
        const char* script;
        const char* message;
    };
    const Case cases[] = {
        {"scene script_fixture\nexpect probe:Probe.speed > 3", "fixture.txt:2: expect failed: probe:Probe.speed is 2.5, wanted > 3"},
        {"scene script_fixture\n\nuntil probe:Probe.steps == -1 max 0.1",
         "fixture.txt:3: until failed after 0.1 s: probe:Probe.steps is"},
        {"scene script_fixture\nexpect nobody:Probe.speed == 1", "fixture.txt:2: no object at path \"nobody\""},
        {"scene script_fixture\nexpect probe:Probe.nope == 1", "fixture.txt:2: probe:Probe has no field \"nope\""},
        {"scene script_fixture\nset probe:Probe.speed \"fast\"", "fixture.txt:2: probe:Probe.speed does not take \"fast\""},
        {"frames many", "fixture.txt:1: frames must be a whole number"},
        {"jump around", "fixture.txt:1: unknown command \"jump\""},
        {"scene no_such_scene", "fixture.txt:1: no scene named \"no_such_scene\""},
        {"scene script_fixture\nclick Canvas/txt", "fixture.txt:2: this run has no UI to click"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.script), 1) << c.script;
        EXPECT_NE(err.str().find(c.message), std::string::npos) << "got: " << err.str();
    }
}

TEST_F(ScriptRunnerTest, DumpAndLogWriteToTheScriptOutput) {
    ASSERT_EQ(run("scene script_fixture\ndump probe\nlog"), 0) << err.str();
    const std::string text = out.str();
    EXPECT_NE(text.find("\"name\":\"probe\""), std::string::npos);
    EXPECT_NE(text.find("\"type\":\"Probe\""), std::string::npos);
    EXPECT_NE(text.find("\"speed\":2.5"), std::string::npos);
    EXPECT_NE(text.find("switched to \"script_fixture\""), std::string::npos) << text;
}

namespace {
// Wanders by the engine's random generator, turns on a timed routine: enough moving
// parts for a run to diverge if anything depended on the wall clock.
class Wanderer : public engine::Component {
public:
    int turns = 0;
    void Start() override { startRoutine(turnNowAndThen()); }
    void FixedUpdate() override {
        transform().translate({engine::random().range(-1.0f, 1.0f), 0, 0.1f});
    }
    engine::Routine turnNowAndThen() {
        for (;;) {
            co_await engine::WaitForSeconds{engine::random().range(0.1f, 0.5f)};
            transform().rotate({0, static_cast<float>(engine::random().range(0, 360)), 0});
            ++turns;
        }
    }
    void reflect(engine::Fields& f) override { f.add("turns", turns); }
};
}  // namespace

TEST(DeterminismTest, TheSameSeedAndScriptGiveTheSameRunFrameForFrame) {
    engine::SceneRegistry::registerScene("determinism_fixture", [](SceneBuilder& b) {
        for (int i = 0; i < 20; ++i) b.create(fmt::format("w{}", i))->addComponent<Wanderer>();
    });
    const std::string script = "seed 99\nscene determinism_fixture\nseconds 3\ndump\nseconds 2\ndump\n";
    std::vector<std::string> runs;
    for (int run = 0; run < 2; ++run) {
        Engine engine;
        std::ostringstream out, err;
        ScriptRunner runner(
            engine,
            [&engine] {
                engine.runFrame(1.0f / 60.0f);
                return true;
            },
            out, err);
        ASSERT_EQ(runner.runText(script, "determinism.txt"), 0) << err.str();
        runs.push_back(out.str());
    }
    EXPECT_EQ(runs[0], runs[1]);
    EXPECT_NE(runs[0].find("\"turns\""), std::string::npos);
}

// "*Comp/name" goes on below the component's object; `until` waits for a PATH that
// does not exist yet and fails only at its max.
TEST_F(ScriptRunnerTest, APathGoesOnBelowAComponentAndUntilWaitsForItToExist) {
    engine::SceneRegistry::registerScene("script_nested", [](SceneBuilder& b) {
        engine::GameObject* panel = b.create("panel");
        panel->addComponent<Probe>();
        engine::GameObject* card = b.create("card", panel);
        b.create("back", card)->setTag("Found");
        b.create("back");  // a root of the same name, outside the panel
        b.create("maker")->addComponent<LateMaker>();
    });
    EXPECT_EQ(run("scene script_nested\nexpect *Probe/back:Object.tag == \"Found\"\n"
                  "expect *Probe/card/back:Object.tag == \"Found\""),
              0)
        << err.str();
    // An object that appears a few frames in: the wait holds once it is there.
    EXPECT_EQ(run("scene script_nested\nuntil late:Object.active == true max 1\nexpect *LateMaker:LateMaker.frames >= 3"), 0)
        << err.str();
    EXPECT_EQ(run("scene script_nested\nuntil *Nothing/back:Object.active == true max 0.1"), 1);
    EXPECT_NE(err.str().find("fixture.txt:2: until failed after 0.1 s: no object at path \"*Nothing/back\""),
              std::string::npos)
        << err.str();
}
