#include "engine/core/Storage.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/RunStorage.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

bool s_flushToDisk = true;

RunStorage& state() {
    return RunStorage::current();
}

bool validName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find('/') == std::string_view::npos && name.find('\\') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

// Every byte of `text`, going on after short writes and interruptions.
bool writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool readFaultOn(std::string_view name) {
    return state().readFault && state().readFault(name);
}

// Whether replacing `path` can cost nothing the game could not have read: the file is
// missing, or it opens for reading. (A FIFO must not block the save: O_NONBLOCK.)
bool safeToReplace(const std::string& path, std::string_view name) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return errno == ENOENT;
    ::close(fd);
    return !readFaultOn(name);
}

bool syncFolder(const fs::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// The desktop's per-user data folder for the game, "$XDG_DATA_HOME/NAME/NAME/" (by
// default "~/.local/share/NAME/NAME/"), or nothing when the environment names no home.
// SDL's per-user path is this same folder; it is worked out here so that a run that
// opens no window never loads SDL.
fs::path perUserFolder(const std::string& appName) {
    const char* data = std::getenv("XDG_DATA_HOME");
    fs::path base;
    if (data && data[0]) {
        base = data;
    } else if (const char* home = std::getenv("HOME"); home && home[0]) {
        base = fs::path(home) / ".local" / "share";
    } else {
        return {};
    }
    return base / appName / appName / "";
}

}  // namespace

void Storage::setAppName(std::string name) {
    state().appName = std::move(name);
    state().ready = false;
}

void Storage::setDataDir(fs::path dir) {
    // A new folder is a new lock: the old one is let go.
    state().unlock();
    state().chosenDir = std::move(dir);
    state().ready = false;
}

const fs::path& Storage::dataDir() {
    RunStorage& s = state();
    if (!s.ready) {
        s.dir = s.chosenDir;
        if (s.dir.empty()) {
            // Test runs set this so that a test which forgets its own folder stops at
            // once instead of writing over a player's real save.
            if (std::getenv("CRUSH_DERBY_NO_USER_DATA")) {
                std::fprintf(stderr,
                             "crush-derby: CRUSH_DERBY_NO_USER_DATA is set and no data folder was "
                             "given (--data-dir); refusing the per-user folder\n");
                std::abort();
            }
            s.dir = perUserFolder(s.appName);
            if (s.dir.empty()) {
                s.dir = fs::current_path() / (s.appName + "-data");
                logWarning("storage",
                           "no per-user folder (neither XDG_DATA_HOME nor HOME is set); using {}",
                           s.dir.string());
            }
        }
        std::error_code ec;
        fs::create_directories(s.dir, ec);
        if (ec)
            logError("storage", "cannot create data folder {}: {}", s.dir.string(), ec.message());
        s.ready = true;
    }
    return s.dir;
}

bool Storage::hasDataDir() {
    return state().ready || !state().chosenDir.empty();
}

std::string Storage::pathOf(std::string_view name) {
    if (!validName(name)) return {};
    return (dataDir() / fs::path(std::string(name))).string();
}

bool Storage::exists(std::string_view name) {
    const std::string path = pathOf(name);
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

std::optional<std::string> Storage::readFile(std::string_view name) {
    const std::string path = pathOf(name);
    if (path.empty()) {
        logError("storage", "refused file name {}", quoteInput(name));
        return std::nullopt;
    }
    if (readFaultOn(name)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        logError("storage", "could not read {}", path);
        return std::nullopt;
    }
    return text.str();
}

bool Storage::writeFile(std::string_view name, std::string_view text) {
    const std::string path = pathOf(name);
    if (path.empty()) {
        logError("storage", "refused file name {}", quoteInput(name));
        return false;
    }
    return writeWholeFile(path, text);
}

bool Storage::writeWholeFile(const fs::path& file, std::string_view text) {
    const std::string path = file.string();
    const std::string nameText = file.filename().string();
    const std::string_view name = nameText;
    if (!safeToReplace(path, name)) {
        logError("storage", "{} is there but cannot be read; not writing over it", path);
        return false;
    }
    // A temporary of its own in the same folder (created exclusively, so no other
    // writer can share it), flushed to disk, then renamed over the file in one step.
    std::string temp = path + std::string(kTempMark) + "XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        logError("storage", "cannot write {}: {}", path, std::strerror(errno));
        return false;
    }
    const bool fault = state().writeFault && state().writeFault(name);
    const std::size_t wanted = fault ? text.size() / 2 : text.size();
    bool ok = writeAll(fd, text.substr(0, wanted));
    if (s_flushToDisk) ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (fault) {
        logError("storage", "write of {} interrupted", path);
        return false;  // the half-written temporary stays behind, the real file is untouched
    }
    if (!ok) {
        logError("storage", "could not write {}: {}", temp, std::strerror(errno));
        std::remove(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        logError("storage", "could not replace {}: {}", path, std::strerror(errno));
        std::remove(temp.c_str());
        return false;
    }
    // The rename itself lives in the folder: flush it too, or a power cut can bring
    // back the old file (or none).
    if (s_flushToDisk && !syncFolder(file.parent_path()))
        logWarning("storage", "could not flush the folder of {}: {}", path, std::strerror(errno));
    return true;
}

bool Storage::appendWhole(std::string_view name, std::string_view text) {
    const std::string path = pathOf(name);
    if (path.empty()) {
        errno = EINVAL;
        return false;
    }
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    // The file's end before the write: where a short write is cut back to. Only one
    // copy of the game appends (the folder lock), so nobody else moves it meanwhile.
    struct stat before {};
    int error = 0;
    if (::fstat(fd, &before) != 0) {
        error = errno;
    } else {
        errno = 0;
        if (!writeAll(fd, text)) {
            error = errno ? errno : EIO;
            (void)::ftruncate(fd, before.st_size);
        }
    }
    if (error) {
        ::close(fd);
        errno = error;
        return false;
    }
    return ::close(fd) == 0;
}

Storage::LockResult Storage::lockDataDir(std::string* reason) {
    RunStorage& s = state();
    if (s.lockFd >= 0) return LockResult::Locked;
    const fs::path& dir = dataDir();
    const auto failed = [&](std::string_view what, int error) {
        logError("storage", "cannot {} the data folder {}: {}", what, dir.string(),
                 std::strerror(error));
        if (reason) *reason = std::strerror(error);
        return LockResult::Failed;
    };
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return failed("open", errno);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) return LockResult::InUse;
        return failed("lock", error);
    }
    // Held until the process ends; the system drops it then, even after a kill.
    s.lockFd = fd;
    removeStaleTemporaries();
    return LockResult::Locked;
}

int Storage::removeStaleTemporaries() {
    const fs::path& dir = dataDir();
    int removed = 0;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        const std::string file = entry.path().filename().string();
        // "NAME.tmp-XXXXXX" from a write that never got to its rename, and the older
        // writers' fixed "NAME.tmp".
        const std::size_t mark = file.rfind(kTempMark);
        const bool ours =
            mark != std::string::npos && mark > 0 && file.size() == mark + kTempMark.size() + 6;
        const bool older = file.size() > 4 && file.ends_with(".tmp");
        if (!(ours || older) || !entry.is_regular_file(ec)) continue;
        if (fs::remove(entry.path(), ec)) {
            logInfo("storage", "removed {}, left by an interrupted save", entry.path().string());
            ++removed;
        }
    }
    return removed;
}

bool Storage::copyFile(std::string_view from, std::string_view to) {
    const auto text = readFile(from);
    if (!text) return false;
    return writeFile(to, *text);
}

void Storage::setFlushToDisk(bool flush) {
    s_flushToDisk = flush;
}

bool Storage::flushToDisk() {
    return s_flushToDisk;
}

void Storage::setWriteFault(std::function<bool(std::string_view)> shouldFail) {
    state().writeFault = std::move(shouldFail);
}

void Storage::setReadFault(std::function<bool(std::string_view)> shouldFail) {
    state().readFault = std::move(shouldFail);
}

}  // namespace engine
