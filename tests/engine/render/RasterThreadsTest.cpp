// The software rasteriser's threads, found by name and given a processor each.
#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/RasterThreads.h"

using namespace engine;

namespace {

// A thread that names itself and waits until told to stop, reporting its affinity.
struct NamedThread {
    std::atomic<bool> named{false}, stop{false};
    cpu_set_t affinity{};
    std::thread thread;

    explicit NamedThread(std::string name)
        : thread([this, name] {
              pthread_setname_np(pthread_self(), name.c_str());
              named = true;
              while (!stop)
                  std::this_thread::yield();
              sched_getaffinity(0, sizeof affinity, &affinity);
          }) {
        while (!named)
            std::this_thread::yield();
    }
    // Stops the thread; its affinity is read just before it ends.
    void finish() {
        stop = true;
        if (thread.joinable()) thread.join();
    }
    ~NamedThread() { finish(); }
};

int usable() {
    cpu_set_t set;
    CPU_ZERO(&set);
    sched_getaffinity(0, sizeof set, &set);
    return CPU_COUNT(&set);
}

int onlyProcessor(const cpu_set_t& set) {
    if (CPU_COUNT(&set) != 1) return -1;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &set)) return cpu;
    return -1;
}

}  // namespace

TEST(RasterThreads, EachNumberedThreadGetsAProcessorOfItsOwnAndOthersAreLeftAlone) {
    if (usable() < 2) GTEST_SKIP() << "one processor: nothing to spread";
    std::vector<std::unique_ptr<NamedThread>> team;
    for (const char* name : {"rtest-0", "rtest-1", "rtest-x", "other-0"})
        team.push_back(std::make_unique<NamedThread>(name));

    EXPECT_EQ(spreadRasterThreads("rtest-"), 2);

    for (auto& t : team)
        t->finish();
    const int first = onlyProcessor(team[0]->affinity);
    const int second = onlyProcessor(team[1]->affinity);
    EXPECT_GE(first, 0);
    EXPECT_GE(second, 0);
    EXPECT_NE(first, second);
    // Not a number after the prefix, or another prefix: still free to run anywhere.
    EXPECT_EQ(CPU_COUNT(&team[2]->affinity), usable());
    EXPECT_EQ(CPU_COUNT(&team[3]->affinity), usable());
}
