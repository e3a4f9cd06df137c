/*
 * Takes a script as text and carries it out line by line. Each line loses its comment, gives up
 * its first word as the command name, and hands the rest to that command's parse function; the
 * action that comes back then runs with the runner itself as its Session. Actions call back into
 * stepFrames and screenshot, which keep the frame count. The first failing line ends the script
 * with status 1.
 */
#include "app/ScriptRunner.h"

#include <exception>
#include <fstream>
#include <ostream>
#include <sstream>

#include "app/ScriptSyntax.h"
#include "engine/core/Log.h"

ScriptRunner::ScriptRunner(engine::Engine& engine, StepFn step, std::ostream& out,
                           std::ostream& err)
    : m_engine(engine), m_step(std::move(step)), m_out(out), m_err(err) {}

int ScriptRunner::runFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        m_err << script::printable(path) << ": cannot open the script\n";
        return 1;
    }
    std::stringstream text;
    // An empty script file copies nothing, which leaves text.str() empty, and the run then passes
    // with status 0.
    text << in.rdbuf();
    return runText(text.str(), path);
}

int ScriptRunner::runText(std::string_view text, const std::string& fileName) {
    m_file = fileName;
    m_line = 0;
    engine::Log::takeCaptured();  // `log` shows lines from the script's start on
    std::size_t start = 0;
    // The test is <= so that the text after a final newline is still taken as one empty line: for
    // "a\n" the second pass has start 2 and size 2, finds no newline and breaks.
    while (start <= text.size()) {
        const auto end = text.find('\n', start);
        const std::string_view line =
            text.substr(start, end == std::string_view::npos ? text.npos : end - start);
        ++m_line;
        // Whatever goes wrong on a line (a bad line, or an error deep in the game or a
        // library) ends the script as that line's failure: nothing escapes the runner.
        std::string failure;
        try {
            runLine(line);
        } catch (const script::ScriptError& e) {
            failure = e.message;
        } catch (const std::exception& e) {
            failure = fmt::format("unexpected error: {}", e.what());
        } catch (...) {
            failure = "unexpected error";
        }
        if (!failure.empty()) {
            // Flushed first so that what the script printed before the failure comes out ahead of
            // the error.
            m_out.flush();
            m_err << script::printable(fmt::format("{}:{}: {}", m_file, m_line, failure)) << "\n";
            return 1;
        }
        // A closed window is not a failure: the remaining lines are skipped and the status is 0.
        if (m_windowClosed) return 0;
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return 0;
}

bool ScriptRunner::stepFrames(std::int64_t count) {
    for (std::int64_t i = 0; i < count; ++i) {
        // Counted before the step, so the frame on which the window closes is included.
        ++m_frames;
        if (!m_step()) {
            m_windowClosed = true;
            return false;
        }
    }
    return true;
}

bool ScriptRunner::screenshot(const std::string& file) {
    if (!m_screenshot) script::fail("screenshots need a window; this run is headless");
    ++m_frames;
    return m_screenshot(file);
}

void ScriptRunner::runLine(std::string_view raw) {
    std::string_view rest = script::trim(script::stripComment(raw));
    if (rest.empty()) return;
    const std::string_view name = script::nextWord(rest);
    const script::Command* command = script::findCommand(name);
    if (!command) script::fail(fmt::format("unknown command {}", engine::quoteInput(name)));
    // parse sees only the trimmed arguments, so a malformed line fails before its action has
    // touched the game.
    command->parse(rest)(*this);
}
