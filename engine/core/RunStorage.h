#pragma once
// What one run knows about its data folder: which folder it is (or the application's
// name that picks the per-user one), the folder once chosen, the lock on it, the
// faults a test injects and the local date the run plays on. Each engine owns one
// (Engine::storage()), so a new engine starts with no lock, no faults and the
// machine's date; the static Storage and Clock calls reach the current engine's. One
// more belongs to the process, for tools that run no engine (and is what an engine
// without a folder of its own takes its folder and name from when it is made).

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Date.h"

namespace engine {

struct RunStorage {
    RunStorage() = default;
    // `chosenDir` empty: the per-user folder of `appName`.
    RunStorage(std::filesystem::path chosenDir, std::string appName);
    // Lets the folder's lock go.
    ~RunStorage();
    RunStorage(const RunStorage&) = delete;
    RunStorage& operator=(const RunStorage&) = delete;

    // The storage that the Storage and Clock calls reach now: the current engine's,
    // or with no engine running the process's.
    static RunStorage& current();
    // The process's: where a tool with no engine keeps its folder, and what an engine
    // made with no folder of its own starts from.
    static RunStorage& process();

    // Releases the lock (a new folder is a new lock).
    void unlock();

    std::filesystem::path chosenDir;  // --data-dir or Engine::Options::dataDir; empty: per-user
    std::string appName = "engine";   // names the per-user folder
    std::filesystem::path dir;        // the folder in use once ready
    bool ready = false;
    int lockFd = -1;  // the data folder's lock, once taken
    std::function<bool(std::string_view)> writeFault;
    std::function<bool(std::string_view)> readFault;
    std::optional<Date> today;  // none: the machine's
};

}  // namespace engine
