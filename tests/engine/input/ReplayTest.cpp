// Replays: what Input hears is written step by step and read back the same, a file
// cut short by a crash still plays as far as it goes, damage is reported where it is,
// and what game code feeds during a frame is left out.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/input/Input.h"
#include "engine/input/ReplayFormat.h"
#include "engine/input/ReplayPlayer.h"
#include "engine/input/ReplayRecorder.h"
#include "tests/support/DataDir.h"

namespace {

using engine::InputEvent;
using Kind = engine::InputEvent::Kind;

InputEvent ev(Kind kind, engine::Vec2 at = engine::Vec2(0.0f), bool down = false,
              std::string text = {}) {
    return InputEvent{kind, at, down, std::move(text)};
}

std::string bytesOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ReplayTest : public ::testing::Test {
protected:
    void SetUp() override { dir = testsupport::freshDataDir("crush-replay"); }
    void TearDown() override {
        crashed.clear();
        std::filesystem::remove_all(dir);
    }
    // Recorders left as a crash leaves them: never closed, nor destroyed while the test
    // reads their files (the fixture frees them at the end, for the leak checker).
    std::vector<std::unique_ptr<engine::ReplayRecorder>> crashed;

    // Records `steps` (the events each step sees first) and reads the file back.
    engine::Replay roundTrip(const std::vector<std::vector<InputEvent>>& steps, bool close = true) {
        engine::ReplayHeader header;
        header.build = "test-build";
        header.seed = 0xFFFFFFFFFFFFFFFFull;
        header.set("save", "|1000|1|1|");
        header.set("sdk", "viewer=close-early\n");
        {
            auto recorder = std::make_unique<engine::ReplayRecorder>(file().string(), header);
            EXPECT_TRUE(recorder->ok());
            for (const auto& step : steps) {
                for (const InputEvent& e : step)
                    recorder->heard(e);
                recorder->step();
            }
            if (close)
                recorder->close();
            else
                recorder->flush();
            crashed.push_back(std::move(recorder));  // a crash: never closed, never destroyed
        }
        std::string error;
        auto replay = engine::readReplay(file().string(), error);
        EXPECT_TRUE(replay) << error;
        return replay ? *replay : engine::Replay{};
    }
    std::filesystem::path file() const { return dir / "replays" / "run.cdr"; }

    std::filesystem::path dir;
};

TEST_F(ReplayTest, EveryKindOfEventComesBackAtItsStep) {
    std::vector<std::vector<InputEvent>> steps(400);
    steps[0] = {ev(Kind::Marker, {}, false, "scene logo")};
    // Whole eighths of a pixel go as deltas, anything else as the float itself.
    steps[1] = {ev(Kind::PointerDown, {540.0f, 700.0f}), ev(Kind::PointerUp, {540.125f, -3.5f})};
    steps[2] = {ev(Kind::PointerDown, {123.456f, 1e-3f}), ev(Kind::PointerMove, {1079.9f, 0.0f})};
    steps[3] = {ev(Kind::Key, {}, true, "Left"), ev(Kind::Key, {}, true, "GamepadA"),
                ev(Kind::Key, {}, false, "Left"), ev(Kind::Text, {}, false, "ñé")};
    steps[4] = {ev(Kind::Stick, {0.3f, -0.99997f}), ev(Kind::Background, {}, true)};
    // A long idle run, then the last step with an event.
    steps[399] = {ev(Kind::Background, {}, false), ev(Kind::Key, {}, false, "GamepadA")};
    const engine::Replay r = roundTrip(steps);
    EXPECT_TRUE(r.closed);
    EXPECT_EQ(r.header.build, "test-build");
    EXPECT_EQ(r.header.seed, 0xFFFFFFFFFFFFFFFFull);
    EXPECT_EQ(r.header.field("save"), "|1000|1|1|");
    EXPECT_EQ(r.header.field("sdk"), "viewer=close-early\n");
    EXPECT_EQ(r.header.field("missing"), std::nullopt);
    EXPECT_EQ(r.steps, steps);
    // Idle steps cost nothing: well under a byte a step.
    EXPECT_LT(std::filesystem::file_size(file()), 200u);
}

TEST_F(ReplayTest, OnlyTheLastMoveAndStickOfAStepAreKept) {
    const engine::Replay r = roundTrip({
        {ev(Kind::PointerMove, {1, 1}), ev(Kind::PointerMove, {2, 2}), ev(Kind::Stick, {0.5f, 0}),
         ev(Kind::Stick, {0.7f, 0}), ev(Kind::PointerDown, {3, 3}), ev(Kind::PointerMove, {4, 4})},
    });
    ASSERT_EQ(r.steps.size(), 1u);
    // What came before the press stays before it.
    EXPECT_EQ(r.steps[0], (std::vector<InputEvent>{
                              ev(Kind::PointerMove, {2, 2}), ev(Kind::Stick, {0.7f, 0}),
                              ev(Kind::PointerDown, {3, 3}), ev(Kind::PointerMove, {4, 4})}));
}

TEST_F(ReplayTest, ARecordingNeverClosedPlaysAsFarAsItWasFlushed) {
    roundTrip({}, false);
    const std::size_t header = bytesOf(file()).size();
    std::vector<std::vector<InputEvent>> steps(90);
    for (int i = 0; i < 90; i += 7)
        steps[static_cast<std::size_t>(i)] = {ev(Kind::Key, {}, i % 2 == 0, "Space")};
    const engine::Replay whole = roundTrip(steps, false);
    EXPECT_FALSE(whole.closed);
    EXPECT_EQ(whole.steps, steps) << "a flush writes the idle steps so far too";

    // Cut anywhere after the header, the file reads without error up to the cut.
    const std::string bytes = bytesOf(file());
    for (std::size_t cut = bytes.size(); cut >= header; --cut) {
        std::string error;
        const auto part = engine::parseReplay(std::string_view(bytes).substr(0, cut), error);
        ASSERT_TRUE(part) << "cut at " << cut << ": " << error;
        ASSERT_LE(part->steps.size(), steps.size());
        for (std::size_t i = 0; i < part->steps.size(); ++i)
            ASSERT_EQ(part->steps[i], steps[i]) << "cut at " << cut << ", step " << i;
    }
}

TEST_F(ReplayTest, DamageAndOtherFilesAreToldApart) {
    roundTrip({{ev(Kind::Key, {}, true, "Up")}, {}});
    const std::string good = bytesOf(file());
    struct Case {
        const char* what;
        std::string bytes;
        const char* error;
    };
    std::string unknownTag = good;
    unknownTag.insert(unknownTag.size() - 1, 1, '\x3A');
    std::string keyOutOfRange = good;
    keyOutOfRange.insert(keyOutOfRange.size() - 1, "\x04\x09");
    const Case cases[] = {
        {"text", "hello, I am no replay", "not a replay file"},
        {"empty", "", "not a replay file"},
        {"header cut", good.substr(0, 9), "the header is cut short"},
        {"unknown record", unknownTag, "damaged at byte"},
        {"key name out of range", keyOutOfRange, "a key name out of range"},
        {"bytes after the end", good + "x", "bytes after the end record"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(engine::parseReplay(c.bytes, error)) << c.what;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
    }
}

TEST(ReplayListening, WhatGameCodeFeedsDuringAFrameIsNotHeard) {
    engine::Engine eng;
    engine::Input& input = engine::Input::install(eng);
    struct Ears : engine::InputListener {
        std::vector<InputEvent> events;
        int steps = 0;
        void heard(const InputEvent& e) override { events.push_back(e); }
        void step() override { ++steps; }
    } ears;
    input.setListener(&ears);
    // A component pressing the pointer inside the frame (as the autopilot does).
    struct Thumb : engine::Component {
        void Update() override { engine::Input::get()->pointerDown({1, 1}); }
    };
    engine::createObject("thumb")->addComponent<Thumb>();
    input.pointerDown({5, 5});
    input.pointerMove({5, 5});  // no move: not heard
    eng.runFrame(1.0f / 60.0f);
    eng.runFrame(1.0f / 60.0f);
    EXPECT_EQ(ears.steps, 2);
    EXPECT_EQ(ears.events, std::vector<InputEvent>{ev(Kind::PointerDown, {5, 5})});
    input.setListener(nullptr);
}

TEST(ReplayListening, APlayerFeedsEachStepWhatItSawAndMarkersToTheRunner) {
    engine::Engine eng;
    engine::Input& input = engine::Input::install(eng);
    engine::Replay r;
    r.steps = {{ev(Kind::Marker, {}, false, "autopilot on"), ev(Kind::PointerDown, {10, 20})},
               {},
               {ev(Kind::PointerUp, {30, 40}), ev(Kind::Key, {}, true, "Space")}};
    std::vector<std::string> markers;
    engine::ReplayPlayer player(r, [&](std::string_view m) { markers.emplace_back(m); });
    std::vector<bool> held;
    while (!player.done()) {
        player.feedNext(input);
        eng.runFrame(1.0f / 60.0f);
        held.push_back(input.pointerHeld());
    }
    EXPECT_EQ(player.step(), 3);
    EXPECT_EQ(markers, std::vector<std::string>{"autopilot on"});
    EXPECT_EQ(held, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(input.pointerPosition(), engine::Vec2(30, 40));
    EXPECT_TRUE(input.keyWentDown("Space"));
}

}  // namespace

namespace {

TEST_F(ReplayTest, ABugReportKeepsTheRecordingAsItGoesOn) {
    engine::setBugReportFolder(dir.string());
    engine::ReplayHeader header;
    header.build = "test-build";
    engine::ReplayRecorder recorder(file().string(), header);
    recorder.heard(ev(Kind::Key, {}, true, "F"));
    recorder.step();
    recorder.flush();
    ASSERT_TRUE(engine::keepReplayForBugReport());
    const std::filesystem::path kept = engine::lastBugReportReplay();
    EXPECT_EQ(kept.parent_path(), dir);
    EXPECT_TRUE(kept.filename().string().starts_with("bug-20")) << kept;
    EXPECT_EQ(kept.extension(), ".cdr");
    // A link, not a copy: what the run records next is in the report too.
    recorder.step();
    recorder.close();
    EXPECT_EQ(bytesOf(kept), bytesOf(file()));
    std::string error;
    const auto replay = engine::readReplay(kept.string(), error);
    ASSERT_TRUE(replay) << error;
    EXPECT_TRUE(replay->closed);
    EXPECT_EQ(replay->steps.size(), 2u);
    // The next recording is a new file: the kept one stays as it was.
    engine::ReplayRecorder next(file().string(), header);
    next.close();
    EXPECT_TRUE(engine::readReplay(kept.string(), error)->steps.size() == 2u);
    EXPECT_FALSE(engine::keepReplayForBugReport()) << "nothing is recording now";
}

}  // namespace
