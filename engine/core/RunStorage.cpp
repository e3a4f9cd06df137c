/*
 * Picks the storage in effect, the current engine's or else one shared by the process, and closes
 * the lock's descriptor on unlock or destruction.
 */
#include "engine/core/RunStorage.h"

#include <unistd.h>

#include "engine/core/Engine.h"

namespace engine {

RunStorage::RunStorage(std::filesystem::path chosen, std::string name)
    : chosenDir(std::move(chosen)), appName(std::move(name)) {}

RunStorage::~RunStorage() {
    unlock();
}

RunStorage& RunStorage::current() {
    if (Engine* e = Engine::currentOrNull()) return e->storage();
    return process();
}

RunStorage& RunStorage::process() {
    static RunStorage s;
    return s;
}

void RunStorage::unlock() {
    if (lockFd >= 0) {
        ::close(lockFd);
        // Makes a second unlock, such as the destructor's, do nothing.
        lockFd = -1;
    }
}

}  // namespace engine
