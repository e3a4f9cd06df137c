// Saves across processes: a second copy of the game on a folder in use stops with
// status 3, so does a copy that cannot lock its folder, a save the game cannot read
// is still there after a whole match, and a save killed at any moment leaves the old
// line or a new whole one.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/Unprivileged.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using testsupport::Unprivileged;

// How a child process starts.
struct How {
    const Unprivileged* as = nullptr;  // run as this player (default: as the test)
    int* readFrom = nullptr;           // standard output into a pipe, its reading end here
};

class SaveProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() /
              ("crush-saveproc-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        // Tests take permissions away; give them back so the folder can go.
        std::error_code ec;
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir);
        for (const std::string& out : outputs)
            fs::remove(out, ec);
    }

    // Starts `args` with standard output and error into a file of the folder's parent.
    pid_t start(std::vector<std::string> args, const std::string& outName, How how = {}) {
        const std::string out =
            (dir.parent_path() / (dir.filename().string() + "-" + outName)).string();
        outputs.push_back(out);
        const int outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        EXPECT_GE(outFd, 0) << out;
        int pipeFds[2] = {-1, -1};
        if (how.readFrom && ::pipe2(pipeFds, O_CLOEXEC) != 0) ADD_FAILURE() << "no pipe";
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        const pid_t pid = ::fork();
        if (pid == 0) {
            // Only async-signal-safe calls from here to the exec.
            ::dup2(how.readFrom ? pipeFds[1] : outFd, 1);
            ::dup2(outFd, 2);
            if (how.as && !how.as->become()) ::_exit(126);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(outFd);
        if (how.readFrom) {
            ::close(pipeFds[1]);
            *how.readFrom = pipeFds[0];
        }
        EXPECT_GT(pid, 0) << "cannot start " << args[0];
        return pid;
    }
    static int wait(pid_t pid) {
        int status = 0;
        if (::waitpid(pid, &status, 0) != pid) return -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    // Waits up to `limit` for the line `want` on `fd` (a child's standard output).
    static bool waitForLine(int fd, const std::string& want, std::chrono::milliseconds limit) {
        std::string got;
        const auto until = std::chrono::steady_clock::now() + limit;
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                until - std::chrono::steady_clock::now());
            pollfd p{fd, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0)
                return false;
            char buffer[256];
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n <= 0) return false;  // it ended without saying so
            got.append(buffer, static_cast<std::size_t>(n));
            if (got.find(want + "\n") != std::string::npos) return true;
        }
    }
    static std::string slurp(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Whether some process holds the folder's lock, read from the system's table of
    // locks: trying the lock here would hold it for a moment, and a copy starting in
    // that moment would find the folder in use.
    bool folderLocked() const {
        struct stat st {};
        if (::stat(dir.c_str(), &st) != 0) return false;
        char id[64];
        std::snprintf(id, sizeof id, " %02x:%02x:%lu ", ::major(st.st_dev), ::minor(st.st_dev),
                      static_cast<unsigned long>(st.st_ino));
        std::ifstream locks("/proc/locks");
        for (std::string line; std::getline(locks, line);)
            if (line.find("FLOCK") != std::string::npos && line.find(id) != std::string::npos)
                return true;
        return false;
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

// The gold of a whole save line as the writer makes them ("|GOLD|1|1|1|0|DAY|1|1|1|
// 0|0|0|1|"), or -1 for anything else: a torn, empty or mixed line.
long goldOfWholeLine(const std::string& line) {
    std::vector<std::string> parts;
    std::size_t begin = 0;
    for (std::size_t at; (at = line.find('|', begin)) != std::string::npos; begin = at + 1)
        parts.push_back(line.substr(begin, at - begin));
    parts.push_back(line.substr(begin));
    const auto digits = [](const std::string& t) {
        return !t.empty() && t.size() < 11 &&
               t.find_first_not_of("0123456789") == std::string::npos;
    };
    const std::vector<std::string> fixed = {"1", "1", "1", "0", "",  "1", "1",
                                            "1", "0", "0", "0", "1", ""};
    if (parts.size() != 15 || !parts[0].empty() || !digits(parts[1]) || !digits(parts[6]))
        return -1;
    for (std::size_t i = 0; i < fixed.size(); ++i)
        if (i + 2 != 6 && parts[i + 2] != fixed[i]) return -1;
    return std::stol(parts[1]);
}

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
// the killed run left behind. About 2 s in all (each run lives 0 to 60 ms).
TEST_F(SaveProcessTest, KilledMidSaveTheFileIsAlwaysTheOldOrANewWholeLine) {
    const std::string writer = SAVE_WRITER;
    std::mt19937 random(20240514u);
    std::uniform_int_distribution<int> waitMs(0, 60);
    long lastGold = -1;
    int kills = 0;
    for (int run = 0; run < 50; ++run) {
        EXPECT_LE(temporaries(), 1) << "temporaries pile up";
        int ready = -1;
        const pid_t pid = start({writer, dir.string()}, "writer", {.readFrom = &ready});
        ASSERT_GT(pid, 0);
        // Started once it says so: it has taken the folder (and so cleared the last
        // run's leftovers) and loaded the save.
        const bool started = waitForLine(ready, "ready", 10s);
        ::close(ready);
        std::this_thread::sleep_for(std::chrono::milliseconds(waitMs(random)));
        ::kill(pid, SIGKILL);
        const int status = wait(pid);
        ASSERT_TRUE(started) << "run " << run << ": the writer never got ready (status " << status
                             << "): " << slurp(outputs.back());
        EXPECT_EQ(status, 128 + SIGKILL);
        ++kills;

        if (!fs::exists(dir / "data.txt")) {
            EXPECT_EQ(lastGold, -1) << "run " << run << ": the save vanished";
            continue;
        }
        const std::string line = slurp((dir / "data.txt").string());
        const long gold = goldOfWholeLine(line);
        ASSERT_GE(gold, 0) << "run " << run << ": torn save \"" << line << "\"";
        EXPECT_GE(gold, lastGold) << "run " << run << ": an older line came back";
        lastGold = gold;
    }
    EXPECT_EQ(kills, 50);
    EXPECT_GT(lastGold, 1000) << "no save ever landed";
}

// A folder the game cannot lock is refused as one in use is: without the lock a
// second copy would come in and the two would tear each other's saves.
TEST_F(SaveProcessTest, AFolderThatCannotBeLockedIsRefusedWithThree) {
    const std::string game = CRUSH_DERBY_BINARY;
    const Unprivileged player = Unprivileged::player();
    struct Case {
        const char* what;
        fs::path folder;
        fs::perms mode;  // for a folder
    };
    const std::vector<Case> cases = {
        // A file where the folder should be: nothing there can be opened as a folder.
        {"a file in the way", dir / "not-a-folder", fs::perms::none},
        // The player may write in the folder and open files by name, but not read it.
        {"a folder the player cannot read", dir / "no-read",
         fs::perms::owner_write | fs::perms::owner_exec},
    };
    player.own(dir);
    for (const Case& c : cases) {
        if (c.mode == fs::perms::none) {
            std::ofstream(c.folder) << "notes";
        } else {
            fs::create_directories(c.folder);
            fs::permissions(c.folder, c.mode);
        }
        player.own(c.folder);
        const pid_t pid =
            start({game, "--headless", "--frames", "1", "--data-dir", c.folder.string()}, "locked",
                  {.as = &player});
        EXPECT_EQ(wait(pid), 3) << c.what << ": " << slurp(outputs.back());
        EXPECT_NE(slurp(outputs.back()).find("cannot lock the data folder"), std::string::npos)
            << c.what << ": " << slurp(outputs.back());
        fs::permissions(c.folder, fs::perms::owner_all, fs::perm_options::add);
    }
    EXPECT_EQ(slurp((dir / "not-a-folder").string()), "notes");
}

// A save the player cannot read (another owner's, mode 000) is logged and the game
// plays on as a new player, but the file is never written over: after a whole match
// through the menus, with its purchases and payouts, it still holds the same bytes.
TEST_F(SaveProcessTest, AnUnreadableSaveSurvivesAWholeMatch) {
    const std::string game = CRUSH_DERBY_BINARY;
    const Unprivileged player = Unprivileged::player();
    const std::string saved = "|987654|9|8|7|0,3,5|14|0|0|0|4321|321|21|77|";
    std::ofstream(dir / "data.txt") << saved;
    fs::permissions(dir / "data.txt", fs::perms::none);
    player.own(dir);
    player.own(dir / "data.txt");
    const pid_t pid = start({game, "--demo", "--matches", "1", "--seed", "5", "--log-level",
                             "error", "--data-dir", dir.string()},
                            "demo", {.as = &player});
    EXPECT_EQ(wait(pid), 0) << slurp(outputs.back());
    const std::string out = slurp(outputs.back());
    EXPECT_NE(out.find("played 1 match"), std::string::npos) << out;
    EXPECT_NE(out.find("does not save over it"), std::string::npos) << out;
    fs::permissions(dir / "data.txt", fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(slurp((dir / "data.txt").string()), saved);
    EXPECT_EQ(temporaries(), 0);
}

}  // namespace
