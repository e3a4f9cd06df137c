// A replay is played only by the build and the format that made it, and its header
// brings back what the run started from: the seed, the SDK knobs, the save and the
// settings that reach the game.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/ReplaySession.h"
#include "engine/core/Storage.h"
#include "tests/support/DataDir.h"

namespace {

// Gives each test a fresh folder and a way to put a header on disk as a real replay file.
struct ReplaySessionTest : ::testing::Test {
    std::filesystem::path dir = testsupport::freshDataDir("crush-replay-session");
    void TearDown() override { std::filesystem::remove_all(dir); }

    // The recorder is a local, so it is already destroyed when the caller opens the returned path.
    std::string write(const engine::ReplayHeader& header) {
        const std::string path = (dir / "run.cdr").string();
        engine::ReplayRecorder recorder(path, header);
        recorder.step();
        return path;
    }
};

TEST_F(ReplaySessionTest, AnotherBuildOrFormatIsRefusedWithTheReason) {
    struct Case {
        const char* build;
        std::uint32_t version;
        const char* says;
    };
    // Each case spoils one field and keeps the other valid, so a refusal can have only that cause.
    // The second text expects 2 for kFormatVersion + 1, so it has to follow when that constant is
    // raised.
    for (const Case c :
         {Case{"0.0.1-deadbeef", engine::replay::kFormatVersion,
               "recorded by build 0.0.1-deadbeef"},
          Case{replayBuildId(), engine::replay::kFormatVersion + 1, "in replay format 2"}}) {
        engine::ReplayHeader h;
        h.build = c.build;
        h.version = c.version;
        std::string error;
        EXPECT_FALSE(loadReplay(write(h), error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST_F(ReplaySessionTest, TheHeaderBringsBackWhatTheRunStartedFrom) {
    AppOptions recorded;
    recorded.seed = 99;
    recorded.sdkAssignments = {"viewer=close-early", "latency=2"};
    recorded.scene = "SA_Demo";
    engine::Engine eng(engine::Engine::Options{.dataDir = dir / "before"});
    // The save and the settings are changed before replayHeader is called below, because the
    // header takes them from the engine as they stand at that call.
    ASSERT_TRUE(engine::Storage::writeFile("data.txt", "|1234|1|2|3|"));
    eng.settings().reducedMotion = true;
    eng.settings().uiScale = 150;
    std::string error;
    const auto replay = loadReplay(write(replayHeader(recorded, eng)), error);
    ASSERT_TRUE(replay) << error;

    AppOptions options;
    ASSERT_TRUE(applyReplayOptions(replay->header, options, error)) << error;
    EXPECT_EQ(options.seed, 99u);
    // The knobs are checked both as the recorded strings and as the values parsed from them:
    // "latency=2" has to arrive as 2.0f.
    EXPECT_EQ(options.sdkAssignments, recorded.sdkAssignments);
    EXPECT_EQ(options.sdk.viewer, engine::Viewer::CloseEarly);
    EXPECT_EQ(options.sdk.latency, 2.0f);

    // The second engine gets a folder of its own, apart from the one the save was written in, so
    // that the save and settings below have to arrive through applyReplayStart.
    engine::Engine again(engine::Engine::Options{.dataDir = dir / "after"});
    applyReplayStart(replay->header, again);
    EXPECT_EQ(engine::Storage::readFile("data.txt"), "|1234|1|2|3|");
    EXPECT_TRUE(again.settings().reducedMotion);
    EXPECT_EQ(again.settings().uiScale, 150);
}

}  // namespace
