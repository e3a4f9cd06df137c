#pragma once
// What a crash leaves behind. On SIGSEGV, SIGABRT, SIGBUS or SIGFPE the handler
// writes "crush-derby crashed: signal N; the log is at PATH" and a backtrace to
// standard error and to the log file, keeps the files it was asked to keep, then
// dies of the same signal (the default action, so a core dump still happens).
//
// The handler runs on a stack of its own (a stack overflow has none left) and makes
// only async-signal-safe calls: the message, the paths and the kept files' names are
// formatted when they are given, not when the game crashes. The backtrace comes from
// glibc's backtrace(), loaded at install so that the crash does not load it: each
// frame reads "binary(function+0x1f)[0x...]" for the game's own exported functions
// (the game is linked with its symbols exported), else "binary(+0x1234)", an offset
// that `addr2line -f -C -e binary 0x1234` turns into a function, file and line.

#include <filesystem>
#include <string_view>

namespace engine {

// Installs the handler; `logFile` is the path the message names (the log file, or
// where it would have been). The lines go to the file Log has open at the time of
// the crash. Installing again replaces the path.
void installCrashReport(const std::filesystem::path& logFile);

// On a crash, hard-links `file` to "<stem>-crash-<unix seconds><ext>" beside it (a
// replay that shows how the game got there). Up to kKeptFilesMax files; the same
// file twice is kept once. A file that is gone by then is skipped.
void keepFileOnCrash(const std::filesystem::path& file);
// The file is no longer wanted on a crash (a replay that was closed normally).
void stopKeepingFileOnCrash(const std::filesystem::path& file);
inline constexpr int kKeptFilesMax = 8;

// Crashes on purpose, for the tests of the handler: "segv" writes to a page that may
// not be written, "abort" aborts, "fpe" divides by zero with the trap for it on.
// Anything else returns.
void crashForTest(std::string_view how);

}  // namespace engine
