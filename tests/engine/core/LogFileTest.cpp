// The log file: every line with its time, rolled to ".1" at its size, and a file that
// cannot be opened costs a warning and nothing else.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace fs = std::filesystem;
using engine::Log;
using engine::LogType;

namespace {

std::vector<std::string> linesOf(const fs::path& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class LogFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("crush-logfile-" + std::to_string(::getpid()));
        fs::remove_all(dir);
    }
    void TearDown() override {
        Log::closeFile();
        Log::setStderrEnabled(true);
        fs::remove_all(dir);
    }
    fs::path dir;
};

TEST_F(LogFileTest, EveryLineGoesToTheFileWithItsTimeWhateverTheStderrLevel) {
    ASSERT_TRUE(Log::openFile(dir / "state"));  // the folder is made with its parents
    EXPECT_EQ(Log::filePath(), dir / "state" / "crush-derby.log");
    Log::setStderrEnabled(false);
    Log::write(LogType::Log, "save", "saved\nline");
    Log::write(LogType::Error, "nav", "no mesh");
    const auto lines = linesOf(Log::filePath());
    ASSERT_EQ(lines.size(), 2u);
    const std::regex stamp(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z )");
    EXPECT_TRUE(std::regex_search(lines[0], stamp, std::regex_constants::match_continuous))
        << lines[0];
    EXPECT_TRUE(lines[0].ends_with(" log [save] saved\\x0Aline")) << lines[0];
    EXPECT_TRUE(lines[1].ends_with(" error [nav] no mesh")) << lines[1];

    // A later run appends to what the file holds.
    Log::closeFile();
    ASSERT_TRUE(Log::openFile(dir / "state"));
    Log::write(LogType::Warning, "ui", "again");
    EXPECT_EQ(linesOf(dir / "state" / "crush-derby.log").size(), 3u);
}

TEST_F(LogFileTest, TheFileRollsToDotOneAtItsSizeKeepingTwoFilesAtMost) {
    constexpr std::uintmax_t kRoll = 1000;
    ASSERT_TRUE(Log::openFile(dir, kRoll));
    Log::setStderrEnabled(false);
    const fs::path log = dir / "crush-derby.log";
    const fs::path older = dir / "crush-derby.log.1";
    const std::string text(60, 'x');  // about 100 bytes a line with its time and tag
    int written = 0;
    while (!fs::exists(older)) {
        Log::write(LogType::Log, "fill", text + std::to_string(written++));
        ASSERT_LE(fs::file_size(log), kRoll);
        ASSERT_LT(written, 100) << "the file never rolled";
    }
    // The line that did not fit began the new file; the old one ended whole.
    EXPECT_EQ(linesOf(log).size(), 1u);
    EXPECT_TRUE(linesOf(log)[0].ends_with(text + std::to_string(written - 1)));
    EXPECT_EQ(linesOf(older).size(), static_cast<std::size_t>(written - 1));
    EXPECT_LE(fs::file_size(older), kRoll);

    // Rolling again replaces the ".1" of before: the first lines are gone.
    for (int i = 0; i < 30; ++i)
        Log::write(LogType::Log, "fill", text + "b" + std::to_string(i));
    EXPECT_LE(fs::file_size(log), kRoll);
    EXPECT_LE(fs::file_size(older), kRoll);
    for (const std::string& line : linesOf(older))
        EXPECT_NE(line.find(text + "b"), std::string::npos) << line;
    EXPECT_FALSE(fs::exists(dir / "crush-derby.log.2"));
}

TEST_F(LogFileTest, AFolderThatCannotHoldTheFileCostsOneWarningAndTheLogGoesOn) {
    // A plain file where the folder should be: refused even to root.
    fs::create_directories(dir);
    std::ofstream(dir / "not-a-folder") << "x";
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Log::openFile(dir / "not-a-folder"));
    Log::write(LogType::Warning, "ui", "still here");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("no log file"), std::string::npos) << err;
    EXPECT_NE(err.find("not-a-folder/crush-derby.log"), std::string::npos) << err;
    EXPECT_NE(err.find("warning [ui] still here"), std::string::npos) << err;
    EXPECT_TRUE(Log::filePath().empty());
    EXPECT_EQ(Log::fileDescriptor(), -1);
}

TEST(LogFolderTest, TheDefaultFolderFollowsXdgStateHome) {
    const char* savedState = std::getenv("XDG_STATE_HOME");
    const std::string saved = savedState ? savedState : "";
    const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    ::setenv("XDG_STATE_HOME", "/srv/state", 1);
    EXPECT_EQ(Log::defaultFolder(), fs::path("/srv/state/crush-derby"));
    ::setenv("XDG_STATE_HOME", "relative/state", 1);  // not absolute: ignored
    ::setenv("HOME", "/home/p", 1);
    EXPECT_EQ(Log::defaultFolder(), fs::path("/home/p/.local/state/crush-derby"));
    ::setenv("HOME", savedHome.c_str(), 1);
    if (savedState)
        ::setenv("XDG_STATE_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_STATE_HOME");
}

}  // namespace
