// The windowed runner: opens the game window and runs the engine frame by frame at
// the real frame time until the window closes, the game quits, --frames runs out, or
// a script ends.

#include "app/WindowedRunner.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>

#include "app/AppSetup.h"
#include "app/ScriptRunner.h"
#include "engine/render/GameWindow.h"

int runWindowed(engine::Engine& engine, const AppOptions& options) {
    engine::GameWindow::Options windowOptions;
    windowOptions.title = options.windowTitle;
    windowOptions.width = options.width;
    windowOptions.height = options.height;
    windowOptions.fullscreen = options.fullscreen;
    windowOptions.fpsCap = options.fpsCap;

    std::string error;
    auto window = engine::GameWindow::open(engine, windowOptions, error);
    if (!window) {
        std::fprintf(stderr, "crush-derby: cannot open the game window: %s; try --headless\n", error.c_str());
        return 2;
    }

    // A script steps the real game one 1/60 s frame at a time, drawn as it goes.
    if (!options.script.empty()) {
        ScriptRunner runner(engine, [&] { return window->step(1.0f / 60.0f); }, std::cout, std::cerr);
        configureScriptRunner(runner);
        runner.setScreenshotHook([&](const std::string& file) {
            window->requestScreenshot(file);
            return window->step(1.0f / 60.0f) && window->screenshotWritten();
        });
        return runner.runFile(options.script);
    }

    if (!options.scene.empty() && !engine.loadSceneNow(options.scene)) {
        std::cerr << "crush-derby: no scene named \"" << options.scene << "\"\n";
        return 1;
    }

    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    float dt = 1.0f / 60.0f;  // the first frame has no previous one to measure against
    for (long frame = 1;; ++frame) {
        const bool lastFrame = options.frames >= 0 && frame >= options.frames;
        if (lastFrame && !options.screenshot.empty()) window->requestScreenshot(options.screenshot);
        if (!window->step(dt)) return 0;  // closed
        if (engine.quitRequested()) return engine.quitStatus();
        if (lastFrame) {
            if (!options.screenshot.empty() && !window->screenshotWritten()) {
                std::fprintf(stderr, "crush-derby: could not write the screenshot %s\n",
                             options.screenshot.c_str());
                return 1;
            }
            return 0;
        }
        const auto now = Clock::now();
        dt = std::clamp(std::chrono::duration<float>(now - last).count(), 0.0001f, 0.25f);
        last = now;
    }
}
