#include "engine/core/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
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
    std::filesystem::path filePath;  // empty: no file
    std::uintmax_t rollBytes = Log::kRollBytes;
    std::uintmax_t fileBytes = 0;  // what the open file holds
};

// The open file, where a signal handler can read it (LogState is not safe there).
std::atomic<int> g_fileFd{-1};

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

// "2026-12-25T09:30:00.123Z ": the line's time in UTC, to the millisecond.
std::string timestamp() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[40];
    const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    return fmt::format("{}.{:03}Z ", std::string_view(text, n), ms);
}

int openForAppend(const std::filesystem::path& path) {
    return ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
}

// The current file becomes ".1" and an empty one takes its place. Should the new one
// not open, the log goes on in the old one under its new name rather than nowhere.
void rollFile(LogState& s) {
    std::filesystem::path older = s.filePath;
    older += ".1";
    if (::rename(s.filePath.c_str(), older.c_str()) != 0) return;  // goes on in the file
    const int fd = openForAppend(s.filePath);
    if (fd < 0) return;
    ::close(g_fileFd.exchange(fd));
    s.fileBytes = 0;
}

void writeToFile(LogState& s, const std::string& line) {
    if (g_fileFd.load() < 0) return;
    const std::string stamped = timestamp() + line + '\n';
    if (s.fileBytes > 0 && s.fileBytes + stamped.size() > s.rollBytes) rollFile(s);
    std::string_view rest = stamped;
    while (!rest.empty()) {
        const ssize_t n = ::write(g_fileFd.load(), rest.data(), rest.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // a full disk: the line is lost to the file, not to stderr
        rest.remove_prefix(static_cast<std::size_t>(n));
        s.fileBytes += static_cast<std::uintmax_t>(n);
    }
}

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
    writeToFile(s, line);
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

bool Log::openFile(const std::filesystem::path& folder, std::uintmax_t rollBytes) {
    closeFile();
    LogState& s = state();
    const std::filesystem::path path = folder / kFileName;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const int fd = openForAppend(path);
    if (fd < 0) {
        // Straight to standard error: the log's own listeners need not hear of it, and
        // --log-level none must not hide why there is no file.
        std::fprintf(stderr, "crush-derby: warning: no log file (%s: %s); going on without it\n",
                     path.c_str(), std::strerror(errno));
        return false;
    }
    struct stat st {};
    s.fileBytes = ::fstat(fd, &st) == 0 ? static_cast<std::uintmax_t>(st.st_size) : 0;
    s.rollBytes = rollBytes;
    s.filePath = path;
    g_fileFd.store(fd);
    return true;
}

void Log::closeFile() {
    const int fd = g_fileFd.exchange(-1);
    if (fd >= 0) ::close(fd);
    state().filePath.clear();
}

const std::filesystem::path& Log::filePath() {
    return state().filePath;
}

int Log::fileDescriptor() {
    return g_fileFd.load();
}

std::filesystem::path Log::defaultFolder() {
    const char* state = std::getenv("XDG_STATE_HOME");
    // The base directory rules: a relative path is not to be used.
    if (state && state[0] == '/') return std::filesystem::path(state) / "crush-derby";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && home[0] ? home : ".") / ".local" / "state" / "crush-derby";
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
