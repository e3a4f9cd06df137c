#include "engine/core/CrashReport.h"

#include <execinfo.h>
#include <fenv.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr int kSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE};
constexpr std::size_t kPathBytes = 4096;
constexpr int kFrames = 64;

// A file to keep: its path and the target's path but for the seconds, which only the
// crash knows ("DIR/STEM-crash-" and ".EXT"), ready to hand to link(2).
struct KeptFile {
    std::atomic<bool> ready{false};
    char from[kPathBytes] = {};
    char before[kPathBytes] = {};
    char after[kPathBytes] = {};
};

char g_tail[kPathBytes + 64] = {};  // "; the log is at PATH\n"
std::atomic<std::size_t> g_tailBytes{0};
KeptFile g_kept[kKeptFilesMax];
std::atomic<bool> g_crashing{false};
// 64 KiB: the message, link(2) and backtrace() with room to spare.
alignas(16) char g_altStack[64 * 1024];

// ---- async-signal-safe helpers --------------------------------------------------------

void writeAll(int fd, const char* text, std::size_t bytes) {
    while (bytes > 0) {
        const ssize_t n = ::write(fd, text, bytes);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        text += n;
        bytes -= static_cast<std::size_t>(n);
    }
}

std::size_t length(const char* text) {
    std::size_t n = 0;
    while (text[n] != '\0')
        ++n;
    return n;
}

// Writes `value` in decimal, zero-padded to `width`, at `out`; returns the digits.
std::size_t putNumber(char* out, unsigned long value, std::size_t width = 1) {
    char digits[24];
    std::size_t n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0);
    while (n < width)
        digits[n++] = '0';
    for (std::size_t i = 0; i < n; ++i)
        out[i] = digits[n - 1 - i];
    return n;
}

// "2026-12-25T09:30:00Z " for the log file's line: the days-to-civil arithmetic, as
// gmtime may not be called here.
std::size_t putTimestamp(char* out, std::time_t seconds) {
    const long days = static_cast<long>(seconds / 86400);
    const long rest = static_cast<long>(seconds % 86400);
    const long z = days + 719468;
    const long era = z / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    const long day = doy - (153 * mp + 2) / 5 + 1;
    const long month = mp < 10 ? mp + 3 : mp - 9;
    const long year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    std::size_t n = putNumber(out, static_cast<unsigned long>(year), 4);
    const auto field = [&](char mark, long value) {
        out[n++] = mark;
        n += putNumber(out + n, static_cast<unsigned long>(value), 2);
    };
    field('-', month);
    field('-', day);
    field('T', rest / 3600);
    field(':', rest / 60 % 60);
    field(':', rest % 60);
    out[n++] = 'Z';
    out[n++] = ' ';
    return n;
}

void keepFiles(std::time_t seconds) {
    for (KeptFile& kept : g_kept) {
        if (!kept.ready.load()) continue;
        char target[3 * kPathBytes];
        std::size_t n = 0;
        for (const char* p = kept.before; *p; ++p)
            target[n++] = *p;
        n += putNumber(target + n, static_cast<unsigned long>(seconds));
        for (const char* p = kept.after; *p; ++p)
            target[n++] = *p;
        target[n] = '\0';
        (void)::link(kept.from, target);
    }
}

void dieOf(int signal) {
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signal, &fallback, nullptr);
    ::raise(signal);  // delivered as the handler returns: the signal is blocked in it
}

void onCrash(int signal) {
    // A crash inside the report: no second report, just the default end.
    if (g_crashing.exchange(true)) {
        dieOf(signal);
        return;
    }
    const int logFd = Log::fileDescriptor();
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);

    static constexpr char kHead[] = "crush-derby crashed: signal ";
    char line[64];
    std::size_t n = 0;
    for (const char* p = kHead; *p; ++p)
        line[n++] = *p;
    n += putNumber(line + n, static_cast<unsigned long>(signal));
    writeAll(2, line, n);
    writeAll(2, g_tail, g_tailBytes.load());
    if (logFd >= 0) {
        char stamp[32];
        writeAll(logFd, stamp, putTimestamp(stamp, now.tv_sec));
        writeAll(logFd, line, n);
        writeAll(logFd, g_tail, g_tailBytes.load());
    }
    // The kept files before the backtrace: should the walk of a broken stack crash,
    // they are there already.
    keepFiles(now.tv_sec);
    void* frames[kFrames];
    const int count = ::backtrace(frames, kFrames);
    ::backtrace_symbols_fd(frames, count, 2);
    if (logFd >= 0) ::backtrace_symbols_fd(frames, count, logFd);
    dieOf(signal);
}

void copyPath(char* to, const std::string& from) {
    const std::size_t n = std::min(from.size(), kPathBytes - 1);
    std::memcpy(to, from.data(), n);
    to[n] = '\0';
}

}  // namespace

void installCrashReport(const std::filesystem::path& logFile) {
    const std::string tail = "; the log is at " + logFile.string() + "\n";
    g_tailBytes.store(0);
    copyPath(g_tail, tail);
    g_tailBytes.store(length(g_tail));

    // backtrace() loads libgcc's unwinder the first time: here, not in the handler.
    void* warmUp[1];
    (void)::backtrace(warmUp, 1);

    stack_t stack{};
    stack.ss_sp = g_altStack;
    stack.ss_size = sizeof g_altStack;
    if (::sigaltstack(&stack, nullptr) != 0)
        logWarning("crash", "no stack of its own for the crash report: {}", std::strerror(errno));
    struct sigaction action {};
    action.sa_handler = onCrash;
    action.sa_flags = SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (const int signal : kSignals)
        ::sigaction(signal, &action, nullptr);
}

void keepFileOnCrash(const std::filesystem::path& file) {
    const std::string from = file.string();
    KeptFile* free = nullptr;
    for (KeptFile& kept : g_kept) {
        if (kept.ready.load() && from == kept.from) return;
        if (!free && !kept.ready.load()) free = &kept;
    }
    if (!free || from.size() >= kPathBytes) {
        logWarning("crash", "cannot keep {} on a crash: {}", from,
                   free ? "the path is too long" : "too many files kept already");
        return;
    }
    const std::filesystem::path folder = file.parent_path();
    copyPath(free->from, from);
    copyPath(free->before,
             (folder / file.stem()).string() + "-crash-");  // the seconds go between
    copyPath(free->after, file.extension().string());
    free->ready.store(true);
}

void stopKeepingFileOnCrash(const std::filesystem::path& file) {
    const std::string from = file.string();
    for (KeptFile& kept : g_kept)
        if (kept.ready.load() && from == kept.from) kept.ready.store(false);
}

void crashForTest(std::string_view how) {
    // Real faults of the hardware, not undefined behaviour that a sanitizer build
    // would stop at first: a store to a page that may not be touched, and a floating
    // division by zero with that trap switched on.
    if (how == "segv") {
        void* page = ::mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        *static_cast<volatile int*>(page) = 1;
    } else if (how == "abort") {
        std::abort();
    } else if (how == "fpe") {
        ::feenableexcept(FE_DIVBYZERO);
        volatile double zero = 0.0;
        volatile double quotient = 1.0 / zero;
        (void)quotient;
    }
}

}  // namespace engine
