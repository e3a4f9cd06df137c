// The windowed runner: opens the game window and runs the engine frame by frame at
// the real frame time until the window closes, the game quits, --frames runs out, or
// a script ends.

#include "app/WindowedRunner.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <future>
#include <iostream>

#include "app/AppSetup.h"
#include "app/ReplaySession.h"
#include "app/ScriptRunner.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/CrashReport.h"
#include "engine/core/FrameProfileCsv.h"
#include "engine/core/Log.h"
#include "engine/core/SettingsFile.h"
#include "engine/core/StepClock.h"
#include "engine/input/Input.h"
#include "engine/render/GameWindow.h"
#include "engine/sdk/Haptics.h"
#include "game/assets/DesktopIcon.h"
#include "game/diagnostics/DemoMatch.h"
#include "game/diagnostics/FinalState.h"

namespace {

// The player's gamepad mappings: beside the save in a --data-dir run (tests, several
// profiles), else in the user's config folder.
std::filesystem::path controllerMappingsFile(const AppOptions& options) {
    constexpr const char* kFile = "gamecontrollerdb.txt";
    if (!options.dataDir.empty()) return std::filesystem::path(options.dataDir) / kFile;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "crush-derby" / kFile;
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".config" / "crush-derby" / kFile;
    return {};
}

// The window's place goes into the settings as the player leaves it, unless this run's
// command line gave its size and the player did not change that.
void rememberPlace(engine::Engine& engine, const engine::GameWindow& window,
                   const AppOptions& options) {
    engine::DesktopSettings& settings = engine.settings();
    engine::WindowPlace place = window.windowedPlace();
    if (options.sizeGiven && place.width == options.width && place.height == options.height) {
        if (!settings.window) return;
        place.width = settings.window->width;
        place.height = settings.window->height;
    }
    if (settings.window == place) return;
    settings.window = place;
    engine.settingsChanged();
}

// F9: the recording so far kept beside the log, said in the log (and so on the
// on-screen console).
void keepBugReport(engine::ReplayRecorder* recorder) {
    if (!recorder) {
        engine::logWarning("replay",
                           "F9: nothing is being recorded, so there is no replay to keep");
        return;
    }
    recorder->flush();
    if (engine::keepReplayForBugReport())
        engine::logInfo("replay",
                        "F9: the replay so far is kept as {}; attach it to the bug report",
                        engine::lastBugReportReplay());
    else
        engine::logError("replay", "F9: could not keep the replay {} ({})", recorder->path(),
                         std::strerror(errno));
}

// The keys of a replay in the window: Space pauses and goes on, '.' runs one step,
// '[' and ']' halve and double the speed (1/8 to 8 times).
bool replayKey(engine::StepClock& clock, double& speed, std::string_view key) {
    if (key == "Space") {
        clock.setSpeed(clock.speed() > 0 ? 0.0 : speed);
    } else if (key == ".") {
        clock.setSpeed(0.0);
        clock.stepOnce();
    } else if (key == "[" || key == "]") {
        speed = std::clamp(key == "[" ? speed / 2 : speed * 2, 0.125, 8.0);
        if (clock.speed() > 0) clock.setSpeed(speed);
        engine::logInfo("replay", "playing at {}x", speed);
    } else {
        return false;
    }
    return true;
}

}  // namespace

int runWindowed(engine::Engine& engine, const AppOptions& options,
                std::optional<engine::Replay> replay) {
    // The desktop settings (with this run's command line in them) open the window.
    const engine::DesktopSettings& settings = engine.settings();
    engine::GameWindow::Options windowOptions;
    windowOptions.title = options.windowTitle;
    windowOptions.width = options.width;
    windowOptions.height = options.height;
    if (!options.sizeGiven) {
        windowOptions.remembered = settings.window;
        windowOptions.fitDisplay = true;
    }
    windowOptions.fullscreen = settings.fullscreen;
    windowOptions.vsync = settings.vsync;
    windowOptions.fpsCap = settings.fpsCap;
    windowOptions.msaa = settings.msaa;
    windowOptions.renderScale = settings.renderScale;
    windowOptions.showProfile = options.profileOverlay;
    windowOptions.showDebugDraw = options.debugDraw;
    // The menu entry's names (packaging/), so the desktop pairs the window with it; its
    // picture follows the first frame (below).
    windowOptions.windowClass = CRUSH_WINDOW_CLASS;
    windowOptions.appId = CRUSH_APP_ID;
    windowOptions.controllerMappings = controllerMappingsFile(options).string();

    std::string error;
    auto window = engine::GameWindow::open(engine, windowOptions, error);
    if (!window) {
        std::fprintf(stderr, "crush-derby: cannot open the game window: %s; try --headless\n",
                     error.c_str());
        return 2;
    }
    // The game's impacts rumble the pad in use.
    engine::Haptics::setRumbleDevice(window->rumble());

    // However the run ends, the window's place is kept for the next one.
    struct KeepPlace {
        engine::Engine& engine;
        const engine::GameWindow& window;
        const AppOptions& options;
        ~KeepPlace() {
            rememberPlace(engine, window, options);
            if (auto* file = engine.subsystem<engine::SettingsFile>()) (void)file->flush();
        }
    } keepPlace{engine, *window, options};

    // A replay plays into the game before each step; any other run is recorded.
    std::unique_ptr<engine::ReplayPlayer> player;
    std::unique_ptr<engine::ReplayRecorder> recorder;
    double speed = 1.0;
    if (replay) {
        player = std::make_unique<engine::ReplayPlayer>(
            std::move(*replay),
            [&engine](std::string_view marker) { playReplayMarker(engine, marker); });
        window->setDevicesFeedGame(false);
        engine::Input* input = engine.subsystem<engine::Input>();
        // Once every recorded step has run, the run ends.
        window->setStepHook([&player, input, &engine] {
            if (player->done()) {
                engine.requestQuit(0);
                return false;
            }
            player->feedNext(*input);
            return true;
        });
        window->setKeyHook([&window, &speed](std::string_view key) {
            return replayKey(window->clock(), speed, key);
        });
    } else {
        recorder = startRecording(options, engine);
        window->setKeyHook([&recorder](std::string_view key) {
            if (key != "F9") return false;
            keepBugReport(recorder.get());
            return true;
        });
    }
    // The end of the run: the recording closed, the final state printed when asked.
    auto finish = [&](int status) {
        if (recorder) {
            recorder->close();
            engine::stopKeepingFileOnCrash(recorder->path());
        }
        if (player)
            printReplayEnd(std::cout, *player, engine, false, options.dump);
        else if (options.dump)
            std::cout << finalState().dump(2) << "\n";
        return status;
    };

    std::unique_ptr<engine::FrameProfileCsv> csv;
    if (!options.profileOut.empty()) {
        csv = std::make_unique<engine::FrameProfileCsv>(options.profileOut);
        if (!csv->ok()) return 1;
    }
    // The first frame has the processor to itself: the sounds its scene asks for wait,
    // and the window's icon (the menu entry's 128 px picture) is painted on a worker
    // once it is on the screen, then set on the frame after it is ready. A run of one
    // frame makes neither.
    engine::ClipLibrary::holdBackgroundSynthesis(true);
    std::function<void()> keysPage = options.keysPage ? keysPageOpener() : nullptr;
    long stepped = 0;
    std::future<DesktopIcon> icon;
    // One whole frame, drawn; its profile (render and present included) goes to the CSV.
    auto step = [&](float seconds) {
        if (stepped == 1) {
            engine::ClipLibrary::holdBackgroundSynthesis(false);
            icon = std::async(std::launch::async, [] { return drawDesktopIcon(128); });
        } else if (icon.valid() &&
                   icon.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
            const DesktopIcon picture = icon.get();
            window->setIcon(picture.size, picture.rgba);
        }
        const bool open = window->step(seconds);
        ++stepped;
        if (keysPage) keysPage();
        if (csv) csv->write(engine.time().realFrameCount, engine.profile());
        return open;
    };

    // A script steps the real game one 1/60 s frame at a time, drawn as it goes.
    if (!options.script.empty()) {
        ScriptRunner runner(
            engine, [&] { return step(1.0f / 60.0f); }, std::cout, std::cerr);
        configureScriptRunner(runner);
        runner.setScreenshotHook([&](const std::string& file) {
            window->requestScreenshot(file);
            return step(1.0f / 60.0f) && window->screenshotWritten();
        });
        return finish(runner.runFile(options.script));
    }
    // The demo in the window: one step a frame, as headless.
    if (options.demo)
        return finish(runDemoMatch(engine, std::cout, options.frames, options.matches,
                                   [&] { return step(1.0f / 60.0f); }));

    if (!options.scene.empty() && !engine::loadSceneHeard(engine, options.scene)) {
        std::cerr << "crush-derby: no scene named \"" << options.scene << "\"\n";
        return 1;
    }

    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    float dt = 1.0f / 60.0f;  // the first frame has no previous one to measure against
    for (long frame = 1;; ++frame) {
        const bool lastFrame = options.frames >= 0 && frame >= options.frames;
        if (lastFrame && !options.screenshot.empty()) window->requestScreenshot(options.screenshot);
        if (!step(dt)) return finish(0);  // closed
        if (engine.quitRequested()) return finish(engine.quitStatus());
        if (lastFrame) {
            if (!options.screenshot.empty() && !window->screenshotWritten()) {
                std::fprintf(stderr, "crush-derby: could not write the screenshot %s\n",
                             options.screenshot.c_str());
                return finish(1);
            }
            return finish(0);
        }
        const auto now = Clock::now();
        dt = std::clamp(std::chrono::duration<float>(now - last).count(), 0.0001f, 0.25f);
        last = now;
    }
}
