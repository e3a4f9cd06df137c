// The data folder: whole-file writes that never leave a half-written file.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Storage.h"
#include "tests/support/Unprivileged.h"

namespace fs = std::filesystem;
using engine::Clock;
using engine::Storage;

class StorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("crush-storage-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        Storage::setDataDir(dir);
    }
    void TearDown() override {
        Storage::setWriteFault({});
        Storage::setReadFault({});
        Storage::setFlushToDisk(true);
        fs::remove_all(dir);
    }
    fs::path dir;
};

TEST_F(StorageTest, WriteThenReadGivesTheSameBytes) {
    EXPECT_FALSE(Storage::readFile("data.txt").has_value());
    ASSERT_TRUE(Storage::writeFile("data.txt", "|1|2|\xc3\xa9|"));
    EXPECT_EQ(Storage::readFile("data.txt").value(), "|1|2|\xc3\xa9|");
    ASSERT_TRUE(Storage::writeFile("data.txt", "short"));
    EXPECT_EQ(Storage::readFile("data.txt").value(), "short");
    EXPECT_FALSE(fs::exists(dir / "data.txt.tmp"));
}

TEST_F(StorageTest, AnInterruptedWriteLeavesTheOldFileIntact) {
    // Not waiting for the disk (headless runs) must not give up whole-or-nothing.
    for (const bool flush : {true, false}) {
        SCOPED_TRACE(flush ? "flushed to disk" : "not flushed");
        Storage::setFlushToDisk(flush);
        ASSERT_TRUE(Storage::writeFile("data.txt", "the good copy"));
        Storage::setWriteFault([](std::string_view name) { return name == "data.txt"; });
        EXPECT_FALSE(Storage::writeFile("data.txt", "a new line that never fully lands"));
        EXPECT_EQ(Storage::readFile("data.txt").value(), "the good copy");
        Storage::setWriteFault({});
        EXPECT_TRUE(Storage::writeFile("data.txt", "next save works"));
        EXPECT_EQ(Storage::readFile("data.txt").value(), "next save works");
    }
}

TEST_F(StorageTest, NamesThatLeaveTheFolderAreRefused) {
    for (const char* bad : {"../escape.txt", "sub/file.txt", "..", ""}) {
        EXPECT_FALSE(Storage::writeFile(bad, "x")) << bad;
        EXPECT_FALSE(Storage::readFile(bad).has_value()) << bad;
    }
    EXPECT_FALSE(fs::exists(dir.parent_path() / "escape.txt"));
}

// An engine's date and data folder are its own run's: set while it is current, they
// go with it. The process's date (set with no engine running) is for runs with no
// engine: an engine with no date of its own plays on the machine's.
TEST(ClockTest, EachEngineHasItsOwnDateAndFolder) {
    const auto root = fs::temp_directory_path() / ("crush-clock-" + std::to_string(::getpid()));
    Clock::setToday(engine::Date{2024, 5, 14});  // no engine: the process's
    {
        engine::Engine a(
            engine::Engine::Options{.dataDir = root / "a", .today = engine::Date{2026, 1, 2}});
        engine::Engine b(engine::Engine::Options{.dataDir = root / "b"});
        EXPECT_NE(Clock::today(), (engine::Date{2024, 5, 14}));  // b, the newest, has none
        Clock::setToday(engine::Date{2027, 7, 7});
        ASSERT_TRUE(Storage::writeFile("run.txt", "b"));
        {
            engine::CurrentEngine current(a);
            EXPECT_EQ(Clock::today(), (engine::Date{2026, 1, 2}));
            ASSERT_TRUE(Storage::writeFile("run.txt", "a"));
        }
        EXPECT_EQ(Clock::today(), (engine::Date{2027, 7, 7}));
        EXPECT_EQ(Storage::readFile("run.txt"), "b");
    }
    EXPECT_EQ(Clock::today(), (engine::Date{2024, 5, 14}));
    Clock::setToday(std::nullopt);
    std::ifstream a(root / "a" / "run.txt");
    std::string text;
    std::getline(a, text);
    EXPECT_EQ(text, "a");
    fs::remove_all(root);
}

TEST(ClockTest, ASetDateWinsAndDatesParseStrictly) {
    Clock::setToday(engine::Date{2026, 3, 5});
    EXPECT_EQ(Clock::today(), (engine::Date{2026, 3, 5}));
    Clock::setToday(std::nullopt);
    EXPECT_TRUE(Clock::parse("2026-12-31").has_value());
    EXPECT_FALSE(Clock::parse("2026-13-01").has_value());
    EXPECT_FALSE(Clock::parse("2026-02-30").has_value());
    EXPECT_FALSE(Clock::parse("yesterday").has_value());
}

TEST(ClockTest, OnlyDaysThatExistParseLeapYearsIncluded) {
    struct Case {
        const char* text;
        bool exists;
    };
    const Case cases[] = {
        {"2026-02-28", true},  {"2026-02-29", false}, {"2028-02-29", true},  {"2028-02-30", false},
        {"2000-02-29", true},  {"2100-02-29", false}, {"1900-02-29", false}, {"2400-02-29", true},
        {"2026-04-30", true},  {"2026-04-31", false}, {"2026-06-31", false}, {"2026-09-31", false},
        {"2026-11-31", false}, {"2026-01-31", true},  {"2026-00-10", false}, {"2026-05-00", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Clock::parse(c.text).has_value(), c.exists) << c.text;
    EXPECT_EQ(Clock::parse("2028-02-29"), (engine::Date{2028, 2, 29}));
}

TEST_F(StorageTest, EveryWriteHasATemporaryOfItsOwnAndLeavesNoneBehind) {
    // Writes that overlap (two copies of the game once did) must never share one
    // temporary file: each is created exclusively, then renamed.
    Storage::setWriteFault([](std::string_view) { return true; });
    EXPECT_FALSE(Storage::writeFile("data.txt", "first, interrupted"));
    EXPECT_FALSE(Storage::writeFile("data.txt", "second, interrupted"));
    Storage::setWriteFault({});
    int temporaries = 0;
    for (const auto& entry : fs::directory_iterator(dir))
        temporaries += entry.path().filename().string().starts_with("data.txt.tmp-");
    EXPECT_EQ(temporaries, 2);
    ASSERT_TRUE(Storage::writeFile("data.txt", "a complete line"));
    EXPECT_EQ(Storage::readFile("data.txt").value(), "a complete line");
}

TEST_F(StorageTest, TheFolderLockIsExclusiveAndClearsWhatAKilledRunLeft) {
    // What killed runs leave: this writer's temporaries and the older fixed name.
    Storage::setWriteFault([](std::string_view) { return true; });
    EXPECT_FALSE(Storage::writeFile("data.txt", "half"));
    Storage::setWriteFault({});
    std::ofstream(dir / "data.txt.tmp") << "|10";
    ASSERT_TRUE(Storage::writeFile("data.txt", "the good copy"));
    std::ofstream(dir / "notes.txt") << "not ours to remove";

    ASSERT_EQ(Storage::lockDataDir(), Storage::LockResult::Locked);
    EXPECT_EQ(Storage::lockDataDir(), Storage::LockResult::Locked);  // already held: no-op
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"data.txt", "notes.txt"}));

    // Anyone else who tries the folder now finds it taken.
    const int other = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(other, 0);
    EXPECT_NE(::flock(other, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(errno, EWOULDBLOCK);
    // Moving to another folder lets this one go.
    Storage::setDataDir(dir / "elsewhere");
    EXPECT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    ::close(other);
}

// A file that is there but cannot be read may hold a player's progress that could not
// be loaded: it is never written over, whether a read fails by the test's fault or by
// the file's permissions, and other files are written as ever.
TEST_F(StorageTest, AFileThatCannotBeReadIsNeverWrittenOver) {
    ASSERT_TRUE(Storage::writeFile("data.txt", "the player's progress"));
    Storage::setReadFault([](std::string_view name) { return name == "data.txt"; });
    EXPECT_FALSE(Storage::readFile("data.txt").has_value());
    EXPECT_FALSE(Storage::writeFile("data.txt", "a new player"));
    EXPECT_TRUE(Storage::writeFile("other.txt", "written as ever"));
    EXPECT_FALSE(Storage::copyFile("other.txt", "data.txt"));
    Storage::setReadFault({});
    EXPECT_EQ(Storage::readFile("data.txt").value(), "the player's progress");

    // Mode 000, for a player (the child process: nobody when the tests run as root).
    const testsupport::Unprivileged player = testsupport::Unprivileged::player();
    fs::permissions(dir / "data.txt", fs::perms::none);
    player.own(dir);
    player.own(dir / "data.txt");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (!player.become()) ::_exit(2);
        const bool unreadable = !Storage::readFile("data.txt").has_value();
        const bool refused = !Storage::writeFile("data.txt", "a new player");
        ::_exit(!unreadable ? 3 : refused ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: written over, 2: no player, 3: still readable";
    fs::permissions(dir / "data.txt", fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(Storage::readFile("data.txt").value(), "the player's progress");
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_FALSE(entry.path().filename().string().starts_with("data.txt.tmp")) << entry.path();
}

// With no folder given, the desktop's per-user folder: under XDG_DATA_HOME, else under
// ~/.local/share, else (no home at all) beside the working folder. The environment
// points into the test's own folder, so no player's folder is touched.
TEST_F(StorageTest, WithoutAFolderGivenThePerUserFolderFollowsTheDesktopsRules) {
    struct Case {
        const char* xdgDataHome;  // nullptr: unset
        const char* home;
        fs::path expected;  // under `dir`
    };
    // The variables as they were, put back afterwards.
    std::vector<std::pair<const char*, std::optional<std::string>>> saved;
    for (const char* name : {"HOME", "XDG_DATA_HOME", "CRUSH_DERBY_NO_USER_DATA"}) {
        const char* value = std::getenv(name);
        saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    const fs::path savedCwd = fs::current_path();
    fs::create_directories(dir);
    fs::current_path(dir);
    ::unsetenv("CRUSH_DERBY_NO_USER_DATA");
    Storage::setAppName("Derby");
    const std::string xdg = (dir / "xdg").string(), home = (dir / "home").string();
    for (const Case& c : {Case{xdg.c_str(), home.c_str(), "xdg/Derby/Derby/"},
                          Case{"", home.c_str(), "home/.local/share/Derby/Derby/"},
                          Case{nullptr, nullptr, "Derby-data"}}) {
        c.xdgDataHome ? ::setenv("XDG_DATA_HOME", c.xdgDataHome, 1) : ::unsetenv("XDG_DATA_HOME");
        c.home ? ::setenv("HOME", c.home, 1) : ::unsetenv("HOME");
        Storage::setDataDir({});
        EXPECT_EQ(Storage::dataDir(), dir / c.expected) << c.expected;
        EXPECT_TRUE(Storage::writeFile("data.txt", "x"));
        EXPECT_TRUE(fs::exists(dir / c.expected / "data.txt")) << c.expected;
    }
    fs::current_path(savedCwd);
    for (const auto& [name, value] : saved)
        value ? ::setenv(name, value->c_str(), 1) : ::unsetenv(name);
    Storage::setDataDir(dir);
}
