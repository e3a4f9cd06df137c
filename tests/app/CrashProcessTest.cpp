// The game's crash, seen from outside: a run crashed on purpose (--crash-for-test)
// dies of that signal, and both its standard error and its log file carry the report
// line and a backtrace that names the function that crashed.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/CrashCases.h"

namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs the game with `args`, its standard error into `errPath`; the raw wait status.
int run(std::vector<std::string> args, const fs::path& errPath) {
    args.insert(args.begin(), CRUSH_DERBY_BINARY);
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const int errFd = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    EXPECT_GE(errFd, 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(errFd, 2);
        // No core files from the test's own crashes.
        struct rlimit none {};
        ::setrlimit(RLIMIT_CORE, &none);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(errFd);
    int status = 0;
    EXPECT_EQ(::waitpid(pid, &status, 0), pid);
    return status;
}

TEST(CrashProcessTest, ACrashedRunDiesOfItsSignalAndLeavesTheReportInStderrAndTheLog) {
    const fs::path root =
        fs::temp_directory_path() / ("crush-crashproc-" + std::to_string(::getpid()));
    fs::remove_all(root);
    for (const testsupport::CrashCase& c : testsupport::kCrashCases) {
        SCOPED_TRACE(c.how);
        const fs::path data = root / c.how;
        const fs::path err = root / (std::string(c.how) + ".err");
        fs::create_directories(data);
        const int status = run({"--headless", "--frames", "1", "--log-level", "warning",
                                "--data-dir", data.string(), "--crash-for-test", c.how},
                               err);
        ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
        EXPECT_EQ(WTERMSIG(status), c.signal);

        const std::string line = "crush-derby crashed: signal " + std::to_string(c.signal) +
                                 "; the log is at " + (data / "crush-derby.log").string() + "\n";
        const std::string stderrText = readAll(err);
        const std::string logText = readAll(data / "crush-derby.log");
        for (const std::string* text : {&stderrText, &logText}) {
            const std::size_t at = text->find(line);
            ASSERT_NE(at, std::string::npos) << *text;
            // A frame of the backtrace after the line names the crashing function
            // (mangled: engine::crashForTest).
            EXPECT_NE(text->find("crashForTest", at), std::string::npos) << *text;
            EXPECT_NE(text->find("(main+0x", at), std::string::npos) << *text;
        }
        // The one report: the line comes once.
        EXPECT_EQ(stderrText.find(line), stderrText.rfind(line));
    }
    fs::remove_all(root);
}

}  // namespace
