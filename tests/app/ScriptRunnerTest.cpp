// The automation language on a small fixture scene: targets, operators, waits,
// pointer input and the messages of failures.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <stdexcept>

#include "app/ScriptRunner.h"
#include "engine/core/Records.h"
#include "engine/core/Storage.h"
#include "engine/input/Input.h"

using engine::Engine;
using engine::SceneBuilder;

namespace {

// Counts its FixedUpdates and remembers the pointer it saw, like a joystick would.
class Probe : public engine::Component {
public:
    // Scripts read this as a clock. The step tests expect 50 counts per simulated second, so a
    // change in the fixed step rate breaks them.
    int steps = 0;
    // 2.5 is exact in binary, so scripts can compare it and the failure text can print it without
    // rounding.
    float speed = 2.5f;
    engine::Vec3 offset{1, 2, 3};
    std::vector<int> list{4, 5, 6};
    std::string label = "hello";
    // Latches: once a press has been seen it stays true, so a script can ask frames later, when
    // the press itself is long over.
    bool sawDown = false;
    void FixedUpdate() override {
        ++steps;
        // The null check lets the component run on an engine without input installed. Asking here
        // rather than in Update is what makes the quick-tap test meaningful, because a frame may
        // pass without a fixed step.
        if (auto* in = engine::Input::get(); in && in->pointerWentDown()) sawDown = true;
    }
    void reflect(engine::Fields& f) override {
        // The names given here are the ones scripts use, as in probe:Probe.list[1]. Between them
        // the fields cover an int, a float, a vector, a list, a string and a bool, so each kind of
        // value gets read or compared.
        f.add("steps", steps)
            .add("speed", speed)
            .add("offset", offset)
            .add("list", list)
            .add("label", label);
        f.add("sawDown", sawDown);
    }
};

// A building that takes damage every step and collapses, destroyed half a second in.
class Crate : public engine::Component {
public:
    int hp = 100;
    void Start() override { engine::world().destroy(&gameObject(), 0.5f); }
    // One point per fixed step: at 50 steps a second hp is still near 75 when the object goes at
    // 0.5 s, far from the -1 a script waits for.
    void FixedUpdate() override { --hp; }
    void reflect(engine::Fields& f) override {
        f.add("hp", hp);
        // The getter and the setter throw different exception types with the same text. Reading
        // and writing must both end as a failed script line and not escape from the runner.
        f.addProperty(
            "jammed", "int",
            []() -> engine::Json { throw std::runtime_error("the sensor is jammed"); },
            [](const engine::Json&) -> bool { throw std::logic_error("the sensor is jammed"); });
    }
};

// Makes an object named "late" on its third frame, as a scene still loading would.
class LateMaker : public engine::Component {
public:
    int frames = 0;
    void Update() override {
        // Equality, not >=, makes exactly one "late" object, although the counter goes on rising.
        if (++frames == 3) engine::createObject("late");
    }
    void reflect(engine::Fields& f) override { f.add("frames", frames); }
};

// Global rather than a fixture member: the registered lambda refers to it by name, so a
// registration that outlasts one test still points at a living object.
struct Record {
    int count = 3;
    std::vector<int> skins{0, 7};
} g_record;

class ScriptRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Input::install(engine);
        // The builder runs when a script reaches its scene line, so each run that loads the scene
        // starts with new objects: steps at 0, speed at 2.5, hp at 100.
        engine::SceneRegistry::registerScene("script_fixture", [](SceneBuilder& b) {
            engine::GameObject* canvas = b.create("Canvas");
            // Hidden on purpose: the session test reads Canvas/txt:Object.active as false, which
            // needs path lookup to find inactive objects too.
            b.create("txt", canvas)->setActive(false);
            engine::GameObject* p = b.create("probe");
            p->setTag("Player");
            p->addComponent<Probe>();
            p->transform().setLocalPosition({1.5f, 0, 3});
            // The space in the name forces scripts to quote the path. Canvas stays at the origin,
            // so the camera's local and world heights agree.
            b.create("Main Camera", canvas)->transform().setLocalPosition({0, 7, 0});
            b.create("crate")->addComponent<Crate>();
        });
        engine::registerRecord("Fixture", [](engine::Fields& f) {
            f.add("count", g_record.count).add("skins", g_record.skins);
        });
        // Scripts write to this global, so it must be reset for each test. The session test leaves
        // skins at [0,7,12], while the range test expects to find [0,7].
        g_record = Record{};
    }
    // Returns the runner's status, 0 for a pass and 1 for a failed line. Both streams are emptied
    // first, so a test calling this in a loop checks the output of the latest script alone. The
    // runner is new each time, but the engine is shared by all runs of one test.
    int run(const std::string& text) {
        out.str("");
        err.str("");
        ScriptRunner runner(
            engine,
            [this] {
                // A constant frame length keeps the runs apart from the wall clock: one scripted
                // second is 60 frames however fast the machine is.
                engine.runFrame(1.0f / 60.0f);
                return true;
            },
            out, err);
        return runner.runText(text, "fixture.txt");
    }
    // The member has the same name as the namespace. Writing engine::Input inside the fixture
    // still works, because lookup of a name before :: skips variables.
    Engine engine;
    std::ostringstream out, err;
};

}  // namespace

TEST_F(ScriptRunnerTest, ASessionOfCommandsPasses) {
    // Steps are 0 before any frame has run. After "seconds 1" 60 frames have given 50 fixed steps,
    // and the until needs ten more, about 0.2 s, well within its max of 1. The closing comparisons
    // put a target on the right-hand side as well: 60 steps against a count of 3, and speed 4
    // against height 9.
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
    // Commands that set or expect print nothing, so the single get is the whole output. It shows
    // the position from before the later set to [0,0,9].
    EXPECT_EQ(out.str(), "probe:Transform.position = [1.5,0,3]\n");
    // Checked in the struct itself, not through the script, to show that the set reached the real
    // record and could lengthen the list from two elements to three.
    EXPECT_EQ(g_record.skins, (std::vector<int>{0, 7, 12}));
}

TEST_F(ScriptRunnerTest, AQuickTapBetweenTwoFixedStepsIsStillSeen) {
    // Down and up follow each other with no frame between them. A 1/60 s frame is shorter than a
    // 1/50 s step, so one frame may hold no step, but two frames last 0.033 s and must contain
    // one.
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
        {"scene script_fixture\nexpect probe:Probe.speed > 3",
         "fixture.txt:2: expect failed: probe:Probe.speed is 2.5, wanted > 3"},
        {"scene script_fixture\n\nuntil probe:Probe.steps == -1 max 0.1",
         "fixture.txt:3: until failed after 0.1 s: probe:Probe.steps is"},
        {"scene script_fixture\nexpect nobody:Probe.speed == 1",
         "fixture.txt:2: no object at path \"nobody\""},
        {"scene script_fixture\nexpect probe:Probe.nope == 1",
         "fixture.txt:2: probe:Probe has no field \"nope\""},
        {"scene script_fixture\nset probe:Probe.speed \"fast\"",
         "fixture.txt:2: probe:Probe.speed does not take \"fast\""},
        {"frames many", "fixture.txt:1: frames must be a whole number"},
        {"jump around", "fixture.txt:1: unknown command \"jump\""},
        {"scene no_such_scene", "fixture.txt:1: no scene named \"no_such_scene\""},
        {"scene script_fixture\nclick Canvas/txt", "fixture.txt:2: this run has no UI to click"},
        {"scene script_fixture\npress", "fixture.txt:2: press needs one key NAME"},
        {"scene script_fixture\npress Left Right", "fixture.txt:2: press needs one key NAME"},
        {"scene script_fixture\ntext", "fixture.txt:2: text needs the TEXT typed"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.script), 1) << c.script;
        // Searches for a part of the text because the until message ends with the live step count,
        // which the table leaves out.
        EXPECT_NE(err.str().find(c.message), std::string::npos) << "got: " << err.str();
    }
}

TEST_F(ScriptRunnerTest, DumpAndLogWriteToTheScriptOutput) {
    ASSERT_EQ(run("scene script_fixture\ndump probe\nlog"), 0) << err.str();
    const std::string text = out.str();
    // The patterns have no space after the colon, so they also fix the dump's compact JSON form.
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
        // Every wanderer draws from the engine's one generator, here and in its routine. One draw
        // more, or in another order, shifts all later values, so a small divergence soon shows in
        // the dump.
        transform().translate({engine::random().range(-1.0f, 1.0f), 0, 0.1f});
    }
    engine::Routine turnNowAndThen() {
        // The endless loop is harmless because each pass suspends at the co_await for 0.1 to 0.5 s
        // of engine time.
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
        for (int i = 0; i < 20; ++i)
            b.create(fmt::format("w{}", i))->addComponent<Wanderer>();
    });
    // The seed comes before the scene, so the wanderers' first draws are already fixed by it.
    // Dumps at 3 s and 5 s compare the state midway as well as at the end.
    const std::string script =
        "seed 99\nscene determinism_fixture\nseconds 3\ndump\nseconds 2\ndump\n";
    std::vector<std::string> runs;
    for (int run = 0; run < 2; ++run) {
        // Engine and runner live inside the loop, so the second run inherits nothing from the
        // first through them.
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
    // Guards against a hollow pass: two outputs without any wanderer data would also be equal.
    EXPECT_NE(runs[0].find("\"turns\""), std::string::npos);
}

TEST_F(ScriptRunnerTest, TargetsOfADestroyedObjectFailInsteadOfReadingIt) {
    // The crate is destroyed 0.5 s in, while the script still holds its targets.
    const std::string cases[] = {
        "until crate:Crate.hp == -1 max 5",
        "until crate:Crate.enabled == false max 5",
        "until crate:Transform.position.y < -1 max 5",
        "until crate:Object.name == \"gone\" max 5",
    };
    for (const std::string& line : cases) {
        EXPECT_EQ(run("scene script_fixture\nexpect crate:Crate.hp == 100\n" + line), 1) << line;
        // Compared whole, so a timeout message would not pass: losing an object already found
        // differs from waiting for a path that does not exist yet.
        EXPECT_EQ(err.str(), "fixture.txt:3: the object was destroyed\n") << line;
    }
    // A target read again after the destroy finds no object at all.
    EXPECT_EQ(run("scene script_fixture\nseconds 1\nget crate:Crate.hp"), 1);
    EXPECT_EQ(err.str(), "fixture.txt:3: no object at path \"crate\"\n");
}

TEST_F(ScriptRunnerTest, TextThatIsNotUtf8IsPrintedSafely) {
    // The process id in the name keeps test processes running side by side out of each other's
    // folder.
    const auto dir =
        std::filesystem::temp_directory_path() / ("crush-script-" + std::to_string(::getpid()));
    engine::Storage::setDataDir(dir);
    // The length of 7 is given because the text holds a NUL byte, where a plain C string would
    // end.
    ASSERT_TRUE(
        engine::Storage::writeFile("data.txt.bad", std::string_view("|12\xFF\x00\xC3|", 7)));

    // JSON output replaces the bad bytes with U+FFFD; NUL stays an escape.
    EXPECT_EQ(run("get file:data.txt.bad"), 0) << err.str();
    // 0xFF is not valid in UTF-8, and 0xC3 opens a two-byte sequence that the following '|'
    // breaks. Each becomes its own EF BF BD, with the escaped NUL between them.
    EXPECT_EQ(out.str(), "file:data.txt.bad = \"|12\xEF\xBF\xBD\\u0000\xEF\xBF\xBD|\"\n");

    // The damaged bytes count in comparisons: the content must not pass as the "|12|" left after
    // dropping them.
    EXPECT_EQ(run("expect file:data.txt.bad == \"|12|\""), 1);
    EXPECT_EQ(err.str(),
              "fixture.txt:1: expect failed: file:data.txt.bad is "
              "\"|12\xEF\xBF\xBD\\u0000\xEF\xBF\xBD|\", "
              "wanted == \"|12|\"\n");

    // DEL is the one control byte JSON would leave raw.
    EXPECT_EQ(run("set file:notes.txt \"one\x7F\"\nget file:notes.txt"), 0) << err.str();
    EXPECT_EQ(out.str(), "file:notes.txt = \"one\\u007f\"\n");

    // DEL is the one control byte JSON would leave raw.
    EXPECT_EQ(run("set file:notes.txt \"one\x7F\"\nget file:notes.txt"), 0) << err.str();
    EXPECT_EQ(out.str(), "file:notes.txt = \"one\\u007f\"\n");

    // Plain text from the script itself (an unknown command, a path) is escaped byte by byte.
    EXPECT_EQ(run("jump\xFF\x01"), 1);
    // Unlike the JSON output above, the escapes here keep the byte values, so 0xFF stays
    // recognisable in the message.
    EXPECT_EQ(err.str(), "fixture.txt:1: unknown command \"jump\\xFF\\x01\"\n");
    EXPECT_EQ(run("scene script_fixture\nget bad\xC3:Probe.speed"), 1);
    EXPECT_EQ(err.str(), "fixture.txt:2: no object at path \"bad\\xC3\"\n");
    std::filesystem::remove_all(dir);
}

TEST_F(ScriptRunnerTest, AnErrorFromTheGameBecomesALineFailure) {
    EXPECT_EQ(run("scene script_fixture\nget crate:Crate.jammed"), 1);
    EXPECT_EQ(err.str(), "fixture.txt:2: unexpected error: the sensor is jammed\n");
    EXPECT_EQ(run("scene script_fixture\n\nset crate:Crate.jammed 3"), 1);
    EXPECT_EQ(err.str(), "fixture.txt:3: unexpected error: the sensor is jammed\n");
}

TEST_F(ScriptRunnerTest, ValuesNestedTooDeeplyAreRefused) {
    // Far deeper than a recursive reader's stack may bear, so the line has to fail with a message
    // instead of crashing the run.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    EXPECT_EQ(run("scene script_fixture\nexpect probe:Probe.list == " + deep), 1);
    EXPECT_EQ(
        err.str(),
        "fixture.txt:2: the value is nested 100000 levels deep; values may nest at most 64\n");
    // 64 levels still read, and brackets inside strings do not count.
    const std::string ok = std::string(64, '[') + std::string(64, ']');
    // Using != makes the line pass only if the nested value was read and compared, since the list
    // [4,5,6] differs from it. The label check holds 100 brackets inside a string, which would
    // break the limit if they were counted.
    EXPECT_EQ(run("scene script_fixture\nexpect probe:Probe.list != " + ok +
                  "\nexpect probe:Probe.label != \"" + std::string(100, '[') + "\""),
              0)
        << err.str();
}

TEST_F(ScriptRunnerTest, NumbersOutsideTheirRangeFailTheLineAndNameTheRange) {
    struct Case {
        const char* line;
        const char* message;
    };
    // Several values would turn into plausible ones if merely cut to 32 bits: 4294967296 to 0 and
    // -2147483649 to 2147483647. The dates fail because 2026 is no leap year and 2100, divisible
    // by 100 but not by 400, is none either.
    const Case cases[] = {
        {"frames 1e19", "frames must be a whole number from 0 to 2147483647, got \"1e19\""},
        {"frames -1", "frames must be a whole number from 0 to 2147483647, got \"-1\""},
        {"frames 2.5", "frames must be a whole number from 0 to 2147483647, got \"2.5\""},
        {"frames 99999999999999999999", "frames must be a whole number from 0 to 2147483647"},
        {"seconds 1e300", "seconds must be a number from 0 to 35791394, got \"1e300\""},
        {"seconds -0.5", "seconds must be a number from 0 to 35791394"},
        {"until probe:Probe.steps == 5 max -3",
         "max must be a number from 0 to 35791394, got \"-3\""},
        {"until probe:Probe.steps == 5 max 1e300", "max must be a number from 0 to 35791394"},
        {"seed 1e30",
         "seed must be a whole number from 0 to 18446744073709551615 in digits, got \"1e30\""},
        {"seed -1", "seed must be a whole number from 0 to 18446744073709551615"},
        {"expect probe:Probe.list[99999999999] == 1",
         "an index must be a whole number from 0 to 2147483647"},
        {"pointer down 1e300 5", "X must be a number from -100000 to 100000, got \"1e300\""},
        {"clock 2026-02-29", "clock needs a date YYYY-MM-DD that exists, got \"2026-02-29\""},
        {"clock 2100-02-29", "clock needs a date YYYY-MM-DD that exists"},
        {"set @Fixture.count 4294967296",
         "@Fixture.count does not take 4294967296: an int field takes whole numbers from "
         "-2147483648 to 2147483647"},
        {"set @Fixture.count -2147483649",
         "an int field takes whole numbers from -2147483648 to 2147483647"},
        {"set @Fixture.count 1e30",
         "an int field takes whole numbers from -2147483648 to 2147483647"},
        {"set @Fixture.count 2.5",
         "an int field takes whole numbers from -2147483648 to 2147483647"},
        {"set @Fixture.skins [1e30]",
         "@Fixture.skins does not take [1e+30]: elements of whole-number lists take"},
        {"set probe:Probe.speed 1e300",
         "a float field takes numbers from -3.40282e+38 to 3.40282e+38"},
        {"set probe:Probe.offset [0,1e300,0]",
         "a vec3 field takes numbers from -3.40282e+38 to 3.40282e+38"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(std::string("scene script_fixture\n") + c.line), 1) << c.line;
        EXPECT_TRUE(err.str().starts_with("fixture.txt:2: ")) << err.str();
        EXPECT_NE(err.str().find(c.message), std::string::npos) << c.line << "\ngot: " << err.str();
    }
    // Nothing was stored on the way, and the limits themselves still pass.
    EXPECT_EQ(g_record.count, 3);
    EXPECT_EQ(g_record.skins, (std::vector<int>{0, 7}));
    // Exponents are fine where the value is whole: 1e1 gives 10 frames and 2e3 is stored as 2000.
    // With max 0 the until still passes, because its condition already holds.
    EXPECT_EQ(run("scene script_fixture\nseed 18446744073709551615\nframes 1e1\nseconds 0\n"
                  "set @Fixture.count 2147483647\nset @Fixture.skins [-2147483648, 2e3]\n"
                  "until probe:Probe.steps >= 0 max 0"),
              0)
        << err.str();
    EXPECT_EQ(g_record.count, 2147483647);
    EXPECT_EQ(g_record.skins, (std::vector<int>{-2147483648, 2000}));
}

// "*Comp/name" goes on below the component's object; `until` waits for a PATH that
// does not exist yet and fails only at its max.
TEST_F(ScriptRunnerTest, APathGoesOnBelowAComponentAndUntilWaitsForItToExist) {
    engine::SceneRegistry::registerScene("script_nested", [](SceneBuilder& b) {
        engine::GameObject* panel = b.create("panel");
        panel->addComponent<Probe>();
        engine::GameObject* card = b.create("card", panel);
        // The tag tells this object from the root of the same name, so an expect that reached the
        // wrong one would fail.
        b.create("back", card)->setTag("Found");
        b.create("back");  // a root of the same name, outside the panel
        b.create("maker")->addComponent<LateMaker>();
    });
    // The first path skips "card" and the second names it. Both must reach the same object, so a
    // name after the component may lie more than one level down.
    EXPECT_EQ(run("scene script_nested\nexpect *Probe/back:Object.tag == \"Found\"\n"
                  "expect *Probe/card/back:Object.tag == \"Found\""),
              0)
        << err.str();
    // An object that appears a few frames in: the wait holds once it is there.
    EXPECT_EQ(run("scene script_nested\nuntil late:Object.active == true max 1\nexpect "
                  "*LateMaker:LateMaker.frames >= 3"),
              0)
        << err.str();
    // No component is called Nothing, so the wait runs out. The message then gives the missing
    // path as the reason in place of a last value.
    EXPECT_EQ(run("scene script_nested\nuntil *Nothing/back:Object.active == true max 0.1"), 1);
    EXPECT_NE(err.str().find(
                  "fixture.txt:2: until failed after 0.1 s: no object at path \"*Nothing/back\""),
              std::string::npos)
        << err.str();
}
