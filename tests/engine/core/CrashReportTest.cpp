// A crash leaves its report: the line on standard error and in the log file, and the
// files it was asked to keep, hard-linked beside themselves; then the process dies of
// the signal it got. (The binary's own crash, with its backtrace, is tested in
// tests/app.)

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "engine/core/CrashReport.h"
#include "engine/core/Log.h"
#include "tests/support/CrashCases.h"

namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class CrashReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("crush-crash-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::ofstream(dir / "replay.txt") << "the run so far";
    }
    void TearDown() override { fs::remove_all(dir); }

    // In the death test's child: the log and the report as the game sets them up.
    void crashWith(const char* how, bool keep) {
        struct rlimit noCore {};  // the test's own crashes leave no core files
        ::setrlimit(RLIMIT_CORE, &noCore);
        engine::Log::setStderrEnabled(false);
        if (!engine::Log::openFile(dir)) std::_Exit(90);
        engine::installCrashReport(dir / engine::Log::kFileName);
        if (keep) {
            engine::keepFileOnCrash(dir / "replay.txt");
            engine::keepFileOnCrash(dir / "replay.txt");  // twice: still one link
            engine::keepFileOnCrash(dir / "closed.txt");
            engine::stopKeepingFileOnCrash(dir / "closed.txt");
        }
        engine::crashForTest(how);
        std::_Exit(91);  // not crashed
    }
    // The names in the folder that start with `prefix`.
    std::vector<std::string> named(std::string_view prefix) const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().starts_with(prefix))
                out.push_back(e.path().filename().string());
        return out;
    }
    fs::path dir;
};

TEST_F(CrashReportTest, EachSignalIsReportedThenEndsTheProcessAsItWould) {
    for (const testsupport::CrashCase& c : testsupport::kCrashCases) {
        SCOPED_TRACE(c.how);
        fs::remove(dir / engine::Log::kFileName);
        const std::string line = "crush-derby crashed: signal " + std::to_string(c.signal) +
                                 "; the log is at " + (dir / engine::Log::kFileName).string();
        EXPECT_EXIT(crashWith(c.how, false), testing::KilledBySignal(c.signal),
                    std::regex_replace(line, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)"));
        const std::string log = readAll(dir / engine::Log::kFileName);
        EXPECT_NE(log.find(line + "\n"), std::string::npos) << log;
        EXPECT_TRUE(std::regex_search(log, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ crush)")))
            << log;
        // The backtrace follows the line: frames of this test binary.
        EXPECT_NE(log.find("core_tests("), std::string::npos) << log;
    }
}

TEST_F(CrashReportTest, AKeptFileIsHardLinkedWithTheTimeOfTheCrash) {
    const auto before = std::time(nullptr);
    EXPECT_EXIT(crashWith("segv", true), testing::KilledBySignal(SIGSEGV), "crashed: signal 11");
    const auto after = std::time(nullptr);

    const auto kept = named("replay-crash-");
    ASSERT_EQ(kept.size(), 1u);
    std::smatch m;
    ASSERT_TRUE(std::regex_match(kept[0], m, std::regex(R"(replay-crash-(\d+)\.txt)"))) << kept[0];
    const long seconds = std::stol(m[1]);
    EXPECT_GE(seconds, before);
    EXPECT_LE(seconds, after);
    // A link, not a copy: the same file under a second name.
    struct stat original {
    }, link{};
    ASSERT_EQ(::stat((dir / "replay.txt").c_str(), &original), 0);
    ASSERT_EQ(::stat((dir / kept[0]).c_str(), &link), 0);
    EXPECT_EQ(original.st_ino, link.st_ino);
    EXPECT_EQ(original.st_nlink, 2u);
    EXPECT_TRUE(named("closed-crash-").empty());
}

}  // namespace
