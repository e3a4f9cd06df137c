#pragma once
// The engine log. Every line has a type and a subsystem tag ("save", "physics").
//
// Lines go to standard error (filtered by the level set with --log-level), to the log
// file once one is open (every line, with its time), to every listener of
// messageReceived() (on-screen consoles), and to the one callback slot set with
// setCallback() (the latest setter wins). Scripts read recent lines through
// takeCaptured().
//
// A line keeps its whole text: control bytes (a NUL, a line break) are written as
// \xNN, so they neither cut a line short nor start a false one. Input echoed in a
// message goes through quoteInput(), so a damaged 10 MB field gives a short line.

#include <fmt/format.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

enum class LogType { Error, Assert, Warning, Log, Exception };

const char* logTypeName(LogType type);

// The text with every control byte but tab written as \xNN; other bytes unchanged.
std::string escapeControl(std::string_view text);
// Input quoted for a message: "text" when it has at most 80 bytes, otherwise its
// first 80 (never half a UTF-8 character) and its full length:
// "aaaa..." (10485760 bytes).
std::string quoteInput(std::string_view text);

class Log {
public:
    // (message, stack trace, type). Our stack trace is the subsystem tag.
    using MessageEvent = Event<const std::string&, const std::string&, LogType>;
    using Callback = std::function<void(const std::string&, const std::string&, LogType)>;

    static MessageEvent& messageReceived();
    static void setCallback(Callback callback);

    // Least severe type written to standard error: Log shows everything, Warning
    // hides plain log lines, Error shows only errors, asserts and exceptions.
    static void setStderrLevel(LogType least);
    static void setStderrEnabled(bool enabled);

    static void write(LogType type, std::string_view tag, std::string_view text);

    // ---- the log file ------------------------------------------------------------
    // The file the game's log goes to: crush-derby.log in `folder` (created with its
    // parents). Every line is written whole, "2026-12-25T09:30:00.123Z warning [tag]
    // text", whatever the standard error level. Once the file holds `rollBytes`, it
    // becomes "crush-derby.log.1" (replacing the one before) and a new file starts,
    // so the log never takes more than about twice that. A file that cannot be
    // opened (a read-only folder) costs one warning on standard error and nothing
    // else: the game goes on without it. False then.
    static constexpr std::uintmax_t kRollBytes = 5 * 1024 * 1024;
    static constexpr std::string_view kFileName = "crush-derby.log";
    static bool openFile(const std::filesystem::path& folder,
                         std::uintmax_t rollBytes = kRollBytes);
    // Closes the file (lines go on to standard error and listeners).
    static void closeFile();
    // The file's path, or empty when none is open.
    static const std::filesystem::path& filePath();
    // The open file's descriptor (-1: none), for the crash report: readable from a
    // signal handler.
    static int fileDescriptor();
    // Where the log file goes when no data folder is given: $XDG_STATE_HOME/crush-derby,
    // by default ~/.local/state/crush-derby.
    static std::filesystem::path defaultFolder();

    // Lines written on other threads are held until the main thread flushes them.
    static void setMainThread();
    static void flushPending();

    // Lines written since the last call, formatted "type [tag] text".
    static std::vector<std::string> takeCaptured();
};

template <typename... Args>
void logInfo(std::string_view tag, fmt::format_string<Args...> f, Args&&... args) {
    Log::write(LogType::Log, tag, fmt::format(f, std::forward<Args>(args)...));
}
template <typename... Args>
void logWarning(std::string_view tag, fmt::format_string<Args...> f, Args&&... args) {
    Log::write(LogType::Warning, tag, fmt::format(f, std::forward<Args>(args)...));
}
template <typename... Args>
void logError(std::string_view tag, fmt::format_string<Args...> f, Args&&... args) {
    Log::write(LogType::Error, tag, fmt::format(f, std::forward<Args>(args)...));
}

}  // namespace engine

// A programmer's bug: log it as an assert with its message, then stop.
#define ENGINE_ASSERT(cond, msg)                                                     \
    do {                                                                             \
        if (!(cond)) ::engine::detail::assertFailed(#cond, msg, __FILE__, __LINE__); \
    } while (0)

namespace engine::detail {
[[noreturn]] void assertFailed(const char* cond, std::string_view msg, const char* file, int line);
}
