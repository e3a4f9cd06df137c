#include "engine/core/Log.h"

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>
#include <tuple>

namespace engine {
namespace {

struct LogState {
    Log::MessageEvent event;
    Log::Callback callback;
    LogType stderrLevel = LogType::Log;
    bool stderrEnabled = true;
    std::deque<std::string> captured;
    std::thread::id mainThread = std::this_thread::get_id();
    std::mutex pendingMutex;
    std::vector<std::tuple<LogType, std::string, std::string>> pending;
};

LogState& state() {
    static LogState s;
    return s;
}

// Lower is more severe; Exception and Assert count as errors.
int severity(LogType t) {
    switch (t) {
        case LogType::Error:
        case LogType::Assert:
        case LogType::Exception:
            return 0;
        case LogType::Warning:
            return 1;
        case LogType::Log:
            return 2;
    }
    return 2;
}

constexpr std::size_t kMaxCaptured = 4096;

}  // namespace

const char* logTypeName(LogType type) {
    switch (type) {
        case LogType::Error:
            return "error";
        case LogType::Assert:
            return "assert";
        case LogType::Warning:
            return "warning";
        case LogType::Log:
            return "log";
        case LogType::Exception:
            return "exception";
    }
    return "log";
}

std::string escapeControl(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if ((c < 0x20 && c != '\t') || c == 0x7F) {
            out += fmt::format("\\x{:02X}", c);
        } else {
            out += ch;
        }
    }
    return out;
}

std::string quoteInput(std::string_view text) {
    constexpr std::size_t kShown = 80;
    if (text.size() <= kShown) return fmt::format("\"{}\"", text);
    std::size_t cut = kShown;
    // Step back over continuation bytes so the cut falls between two characters.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return fmt::format("\"{}...\" ({} bytes)", text.substr(0, cut), text.size());
}

Log::MessageEvent& Log::messageReceived() {
    return state().event;
}
void Log::setCallback(Callback callback) {
    state().callback = std::move(callback);
}
void Log::setStderrLevel(LogType least) {
    state().stderrLevel = least;
}
void Log::setStderrEnabled(bool enabled) {
    state().stderrEnabled = enabled;
}

void Log::write(LogType type, std::string_view tag, std::string_view text) {
    LogState& s = state();
    if (std::this_thread::get_id() != s.mainThread) {
        // Listeners live on the main thread; lines from loader threads wait for it.
        std::lock_guard lock(s.pendingMutex);
        s.pending.emplace_back(type, std::string(tag), std::string(text));
        return;
    }
    const std::string message = escapeControl(text);
    const std::string trace = escapeControl(tag);
    std::string line = fmt::format("{} [{}] {}", logTypeName(type), trace, message);
    if (s.stderrEnabled && severity(type) <= severity(s.stderrLevel)) {
        line += '\n';
        std::fwrite(line.data(), 1, line.size(), stderr);
        line.pop_back();
    }
    s.captured.push_back(std::move(line));
    if (s.captured.size() > kMaxCaptured) s.captured.pop_front();

    s.event.raise(message, trace, type);
    if (s.callback) s.callback(message, trace, type);
}

void Log::setMainThread() {
    state().mainThread = std::this_thread::get_id();
}

void Log::flushPending() {
    LogState& s = state();
    std::vector<std::tuple<LogType, std::string, std::string>> lines;
    {
        std::lock_guard lock(s.pendingMutex);
        lines.swap(s.pending);
    }
    for (const auto& [type, tag, text] : lines)
        write(type, tag, text);
}

std::vector<std::string> Log::takeCaptured() {
    LogState& s = state();
    std::vector<std::string> out(s.captured.begin(), s.captured.end());
    s.captured.clear();
    return out;
}

namespace detail {
void assertFailed(const char* cond, std::string_view msg, const char* file, int line) {
    Log::write(LogType::Assert, "assert", fmt::format("{} ({}) at {}:{}", msg, cond, file, line));
    std::abort();
}
}  // namespace detail

}  // namespace engine
