// Saves across processes: a second copy of the game on a folder in use stops with
// status 3, and a save killed at any moment leaves the old line or a new whole one.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class SaveProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() /
              ("crush-saveproc-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Starts `args` with standard output and error into files of the folder's parent.
    pid_t start(std::vector<std::string> args, const std::string& outName) {
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        const std::string out =
            (dir.parent_path() / (dir.filename().string() + "-" + outName)).string();
        posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_adddup2(&files, 1, 2);
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = -1;
        const int rc = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&files);
        EXPECT_EQ(rc, 0) << "cannot start " << args[0];
        outputs.push_back(out);
        return rc == 0 ? pid : -1;
    }
    static int wait(pid_t pid) {
        int status = 0;
        if (::waitpid(pid, &status, 0) != pid) return -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    static std::string slurp(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Whether some process holds the folder's lock.
    bool folderLocked() const {
        const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
        if (fd < 0) return false;
        const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
        ::close(fd);
        return locked;
    }
    int temporaries() const {
        int n = 0;
        for (const auto& entry : fs::directory_iterator(dir))
            n += entry.path().filename().string().starts_with("data.txt.tmp");
        return n;
    }

    fs::path dir;
    std::vector<std::string> outputs;
};

TEST_F(SaveProcessTest, ASecondCopyOnTheSameFolderSaysSoAndExitsWithThree) {
    const std::string game = CRUSH_DERBY_BINARY;
    const pid_t first =
        start({game, "--headless", "--frames", "100000000", "--data-dir", dir.string()}, "first");
    ASSERT_GT(first, 0);
    const auto until = std::chrono::steady_clock::now() + 20s;
    while (!folderLocked() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(10ms);
    ASSERT_TRUE(folderLocked()) << "the first copy never took the folder";

    // Headless and windowed alike: the folder is checked before anything opens.
    const std::vector<std::vector<std::string>> seconds = {
        {game, "--headless", "--frames", "1", "--data-dir", dir.string()},
        {game, "--frames", "1", "--data-dir", dir.string()}};
    for (const auto& args : seconds) {
        const pid_t second = start(args, "second");
        EXPECT_EQ(wait(second), 3) << args[1];
        EXPECT_NE(slurp(outputs.back()).find("is in use by another copy of the game"),
                  std::string::npos)
            << slurp(outputs.back());
    }

    ::kill(first, SIGKILL);
    wait(first);
    // The lock died with its process: the folder is free again.
    const pid_t after =
        start({game, "--headless", "--frames", "1", "--data-dir", dir.string()}, "after");
    EXPECT_EQ(wait(after), 0) << slurp(outputs.back());
}

// 50 runs killed at random moments while they save as fast as they can; each time the
// file must hold the old line or a newer one, whole, and the next start clears what
// the killed run left behind.
TEST_F(SaveProcessTest, KilledMidSaveTheFileIsAlwaysTheOldOrANewWholeLine) {
    const std::string writer = SAVE_WRITER;
    const std::regex whole(R"(\|(\d+)\|1\|1\|1\|0\|\d+\|1\|1\|1\|0\|0\|0\|1\|)");
    std::mt19937 random(20240514u);
    std::uniform_int_distribution<int> waitMs(0, 60);
    long lastGold = -1;
    int kills = 0;
    const auto began = std::chrono::steady_clock::now();
    for (int run = 0; run < 50; ++run) {
        EXPECT_LE(temporaries(), 1) << "temporaries pile up";
        const pid_t pid = start({writer, dir.string()}, "writer");
        ASSERT_GT(pid, 0);
        // Started once it has taken the folder (and so cleared the last run's leftovers).
        const auto until = std::chrono::steady_clock::now() + 10s;
        while (!folderLocked() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(1ms);
        std::this_thread::sleep_for(std::chrono::milliseconds(waitMs(random)));
        ::kill(pid, SIGKILL);
        EXPECT_EQ(wait(pid), 128 + SIGKILL);
        ++kills;

        if (!fs::exists(dir / "data.txt")) {
            EXPECT_EQ(lastGold, -1) << "run " << run << ": the save vanished";
            continue;
        }
        const std::string line = slurp((dir / "data.txt").string());
        std::smatch m;
        ASSERT_TRUE(std::regex_match(line, m, whole))
            << "run " << run << ": torn save \"" << line << "\"";
        const long gold = std::stol(m[1]);
        EXPECT_GE(gold, lastGold) << "run " << run << ": an older line came back";
        lastGold = gold;
    }
    EXPECT_EQ(kills, 50);
    EXPECT_GT(lastGold, 1000) << "no save ever landed";
    EXPECT_LT(std::chrono::steady_clock::now() - began, 30s);
}

}  // namespace
