/*
 * Runs the game without a window at a fixed 1/60 s step and returns a status. The outer function
 * starts the recorder, calls the inner one, then closes the recorder and prints the final state.
 * The inner one picks a script, the demo match or a plain frame loop, in that order. Script and
 * plain runs share one frame function, which also serves the key-binding page and the profile CSV.
 */
#include "app/HeadlessRunner.h"

#include <fmt/format.h>

#include <iostream>

#include "app/AppSetup.h"
#include "app/ReplaySession.h"
#include "app/ScriptRunner.h"
#include "engine/core/FrameProfileCsv.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "game/diagnostics/DemoMatch.h"
#include "game/diagnostics/FinalState.h"

namespace {
constexpr float kFrameSeconds = 1.0f / 60.0f;
// A headless run with neither --frames nor a script stops here unless the game
// asks to quit earlier (the demo match does).
constexpr long kDefaultFrameLimit = 60L * 60 * 10;
}  // namespace

namespace {
int runHeadlessRecorded(engine::Engine& engine, const AppOptions& options);
}

int runHeadless(engine::Engine& engine, const AppOptions& options) {
    // Headless runs record only when asked (--record).
    std::unique_ptr<engine::ReplayRecorder> recorder;
    if (!options.record.empty()) {
        // Started before the script, demo or scene, so the recording covers the run from its first
        // frame.
        recorder = startRecording(options, engine);
        if (!recorder) return 1;
    }
    const int status = runHeadlessRecorded(engine, options);
    if (recorder) recorder->close();
    if (options.dump) std::cout << finalState().dump(2) << "\n";
    return status;
}

namespace {
int runHeadlessRecorded(engine::Engine& engine, const AppOptions& options) {
    std::unique_ptr<engine::FrameProfileCsv> csv;
    if (!options.profileOut.empty()) {
        csv = std::make_unique<engine::FrameProfileCsv>(options.profileOut);
        if (!csv->ok()) return 1;
    }
    std::function<void()> keysPage = options.keysPage ? keysPageOpener() : nullptr;
    auto frame = [&] {
        engine.runFrame(kFrameSeconds);
        if (keysPage) keysPage();
        if (csv) csv->write(engine.time().realFrameCount, engine.profile());
    };

    if (!options.script.empty()) {
        // With a script nothing loads until its first `scene` line.
        ScriptRunner runner(
            engine,
            [&] {
                frame();
                return true;
            },
            std::cout, std::cerr);
        configureScriptRunner(runner);
        return runner.runFile(options.script);
    }

    // options.frames is passed as given, -1 included: the default limit below belongs to the plain
    // loop.
    if (options.demo) return runDemoMatch(engine, std::cout, options.frames, options.matches);

    if (!options.scene.empty() && !engine::loadSceneHeard(engine, options.scene)) {
        std::cerr << "crush-derby: no scene named \"" << options.scene << "\"\n";
        return 1;
    }

    // `--frames 0` is a real limit and runs no frame; a negative value means 36000 frames, ten
    // minutes of game time.
    const long limit = options.frames >= 0 ? options.frames : kDefaultFrameLimit;
    long frames = 0;
    while (frames < limit && !engine.quitRequested()) {
        frame();
        ++frames;
    }
    std::cout << fmt::format(
        "headless run: {} frames, {:.2f} s of game time, scene \"{}\", {} objects\n", frames,
        engine.time().time, engine.activeSceneName(), engine.world().objectCount());
    // Reaching the frame limit counts as success.
    return engine.quitRequested() ? engine.quitStatus() : 0;
}
}  // namespace
