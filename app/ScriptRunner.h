#pragma once
// Runs automation scripts on the real game: one command a line, '#' starts a comment.
// The language is described in README.md ("Scripts"); its commands are the table in
// ScriptCommands.h. What a script asks for (get, dump, log) goes to `out`; failures
// go to `err` with the file and line.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

#include "app/ScriptCommands.h"
#include "engine/core/Engine.h"

class ScriptRunner final : private script::Session {
public:
    // Runs one frame of 1/60 s (and draws it, in a window). False: the window closed.
    using StepFn = std::function<bool()>;

    // UI services the script commands need; set by the app when the UI module exists.
    using UiHooks = script::UiHooks;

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
    void runLine(std::string_view line);

    // What the commands act on.
    engine::Engine& engine() override { return m_engine; }
    std::ostream& out() override { return m_out; }
    const UiHooks& ui() const override { return m_ui; }
    bool stepFrames(std::int64_t count) override;
    bool screenshot(const std::string& file) override;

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
