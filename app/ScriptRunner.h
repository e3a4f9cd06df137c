#pragma once
// Runs automation scripts on the real game: one command a line, '#' starts a comment.
// The language is described in README.md ("Scripts"). What a script asks for
// (get, dump, log) goes to `out`; failures go to `err` with the file and line.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"

class ScriptRunner {
public:
    // Runs one frame of 1/60 s (and draws it, in a window). False: the window closed.
    using StepFn = std::function<bool()>;

    // UI services the script commands need; set by the app when the UI module exists.
    struct UiHooks {
        // Centre of a shown UI element in reference-screen pixels (origin bottom left),
        // or nothing when it is hidden, not a UI element, or off screen.
        std::function<std::optional<engine::Vec2>(engine::GameObject&)> screenCenter;
        // Types UTF-8 text into an input field and ends editing; false if not a field.
        std::function<bool(engine::GameObject&, std::string_view)> typeInto;
    };

    ScriptRunner(engine::Engine& engine, StepFn step, std::ostream& out, std::ostream& err);

    void setUiHooks(UiHooks hooks) { m_ui = std::move(hooks); }
    // Writes the next drawn frame to a PNG (windowed runs only); false on failure.
    void setScreenshotHook(std::function<bool(const std::string&)> hook) {
        m_screenshot = std::move(hook);
    }

    // Exit status: 0 when every line passed, 1 on the first failure.
    int runFile(const std::string& path);
    int runText(std::string_view text, const std::string& fileName);

    // Frames run so far.
    long framesRun() const { return m_frames; }

private:
    struct Failure {
        std::string message;
    };

    void runLine(std::string_view line);
    bool stepFrames(std::int64_t count);

    engine::Engine& m_engine;
    StepFn m_step;
    std::ostream& m_out;
    std::ostream& m_err;
    UiHooks m_ui;
    std::function<bool(const std::string&)> m_screenshot;
    std::string m_file;
    int m_line = 0;
    long m_frames = 0;
    bool m_windowClosed = false;
};
