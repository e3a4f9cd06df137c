// The data folder: whole-file writes that never leave a half-written file.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Storage.h"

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
    ASSERT_TRUE(Storage::writeFile("data.txt", "the good copy"));
    Storage::setWriteFault([](std::string_view name) { return name == "data.txt"; });
    EXPECT_FALSE(Storage::writeFile("data.txt", "a new line that never fully lands"));
    EXPECT_EQ(Storage::readFile("data.txt").value(), "the good copy");
    Storage::setWriteFault({});
    EXPECT_TRUE(Storage::writeFile("data.txt", "next save works"));
    EXPECT_EQ(Storage::readFile("data.txt").value(), "next save works");
}

TEST_F(StorageTest, NamesThatLeaveTheFolderAreRefused) {
    for (const char* bad : {"../escape.txt", "sub/file.txt", "..", ""}) {
        EXPECT_FALSE(Storage::writeFile(bad, "x")) << bad;
        EXPECT_FALSE(Storage::readFile(bad).has_value()) << bad;
    }
    EXPECT_FALSE(fs::exists(dir.parent_path() / "escape.txt"));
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
