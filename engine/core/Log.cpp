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
        case LogType::Exception: return 0;
        case LogType::Warning: return 1;
        case LogType::Log: return 2;
    }
    return 2;
}

constexpr std::size_t kMaxCaptured = 4096;

}  // namespace

const char* logTypeName(LogType type) {
    switch (type) {
        case LogType::Error: return "error";
        case LogType::Assert: return "assert";
        case LogType::Warning: return "warning";
        case LogType::Log: return "log";
        case LogType::Exception: return "exception";
    }
    return "log";
}

Log::MessageEvent& Log::messageReceived() { return state().event; }
void Log::setCallback(Callback callback) { state().callback = std::move(callback); }
void Log::setStderrLevel(LogType least) { state().stderrLevel = least; }
void Log::setStderrEnabled(bool enabled) { state().stderrEnabled = enabled; }

void Log::write(LogType type, std::string_view tag, std::string_view text) {
    LogState& s = state();
    if (std::this_thread::get_id() != s.mainThread) {
        // Listeners live on the main thread; lines from loader threads wait for it.
        std::lock_guard lock(s.pendingMutex);
        s.pending.emplace_back(type, std::string(tag), std::string(text));
        return;
    }
    std::string line = fmt::format("{} [{}] {}", logTypeName(type), tag, text);
    if (s.stderrEnabled && severity(type) <= severity(s.stderrLevel)) {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
    s.captured.push_back(std::move(line));
    if (s.captured.size() > kMaxCaptured) s.captured.pop_front();

    const std::string message(text);
    const std::string trace(tag);
    s.event.raise(message, trace, type);
    if (s.callback) s.callback(message, trace, type);
}

void Log::setMainThread() { state().mainThread = std::this_thread::get_id(); }

void Log::flushPending() {
    LogState& s = state();
    std::vector<std::tuple<LogType, std::string, std::string>> lines;
    {
        std::lock_guard lock(s.pendingMutex);
        lines.swap(s.pending);
    }
    for (const auto& [type, tag, text] : lines) write(type, tag, text);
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
