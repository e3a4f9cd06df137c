/*
 * Walks this process's threads under /proc/self/task, picks those whose name is the prefix plus a
 * number, and binds each to a single processor. The number, not the order of the walk, chooses the
 * processor. Only threads that exist during the call are reached, so it has to run after the team
 * has started.
 */
#include "engine/render/RasterThreads.h"

#include <sched.h>
#include <sys/types.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

int spreadRasterThreads(std::string_view prefix) {
#ifdef __linux__
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    // Pid 0 means the calling thread, so its mask decides which processors are handed out.
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return 0;
    std::vector<int> processors;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &allowed)) processors.push_back(cpu);
    // With one processor there is nothing to spread.
    if (processors.size() < 2) return 0;

    std::error_code ec;
    int pinned = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task", ec)) {
        std::ifstream commFile(entry.path() / "comm");
        std::string name;
        // A thread that ended since the directory was listed has no readable name and is skipped
        // here.
        if (!std::getline(commFile, name) || !name.starts_with(prefix)) continue;
        const std::string_view digits = std::string_view(name).substr(prefix.size());
        unsigned index = 0;
        const auto [end, err] =
            std::from_chars(digits.data(), digits.data() + digits.size(), index);
        // The whole rest of the name must be a number: with the prefix "llvmpipe-", "llvmpipe-3"
        // passes, while "llvmpipe-" and "llvmpipe-3a" do not.
        if (err != std::errc() || end != digits.data() + digits.size()) continue;
        const std::string tidText = entry.path().filename().string();
        pid_t tid = 0;
        std::from_chars(tidText.data(), tidText.data() + tidText.size(), tid);
        cpu_set_t one;
        CPU_ZERO(&one);
        // The number indexes the allowed list and is not itself a processor id. With processors 2
        // and 5 allowed, thread 3 gets entry 3 % 2 = 1, processor 5.
        CPU_SET(processors[index % processors.size()], &one);
        // A thread that has just ended is no loss: the rest are still spread.
        if (tid > 0 && sched_setaffinity(tid, sizeof one, &one) == 0) ++pinned;
    }
    if (pinned > 0)
        logInfo("render", "{} rasteriser threads spread over {} processors", pinned,
                processors.size());
    return pinned;
#else
    (void)prefix;
    return 0;
#endif
}

}  // namespace engine
