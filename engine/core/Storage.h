#pragma once
// The persistent data folder.
//
// Files are addressed by plain name inside the data folder ("data.txt"); names with
// a path separator or ".." are refused, so nothing outside the folder can be reached.
// The folder is the desktop's per-user folder for the application's name (setAppName)
// unless a folder is given (--data-dir, Engine::Options::dataDir, setDataDir). Every
// call here reaches the current engine's storage (RunStorage.h: its folder, its lock,
// its faults), or with no engine running the process's.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Storage {
public:
    // The application's name, which names its per-user folder
    // (~/.local/share/NAME/NAME/); set it before the folder is first used.
    static void setAppName(std::string name);
    static void setDataDir(std::filesystem::path dir);
    // The folder in use (the current engine's, or the process's), created on first use.
    static const std::filesystem::path& dataDir();
    // Whether a data folder was given or has already been chosen. What only caches
    // (the walkable mesh) checks this instead of choosing the per-user folder itself,
    // so a run or a test that never saves never touches a player's folder.
    static bool hasDataDir();
    // Full path of a file in the folder ("" for a refused name).
    static std::string pathOf(std::string_view name);

    static bool exists(std::string_view name);
    // The whole file, or nothing when it is missing or unreadable.
    static std::optional<std::string> readFile(std::string_view name);
    // Replaces the whole file without ever leaving a half-written one: the text goes
    // to a temporary file of its own in the same folder ("NAME.tmp-XXXXXX", created
    // exclusively), is flushed to disk, then renamed over the old file, and the
    // folder is flushed. Returns false (and logs) when the write fails; the old file
    // is then untouched.
    // A file that is there but cannot be read (no permission, another owner's) is never
    // written over: it may hold a player's progress that the game could not load, and
    // that must still be there once the file can be read again. The write is refused
    // (false, logged) instead.
    [[nodiscard]] static bool writeFile(std::string_view name, std::string_view text);
    // writeFile's whole-or-nothing replacement for a file given by its full path (the
    // desktop settings, which live in the user's config folder); its folder must exist.
    [[nodiscard]] static bool writeWholeFile(const std::filesystem::path& file,
                                             std::string_view text);
    // Appends `text` at the end of the file (created when missing) whole or not at all:
    // after a short write (a full disk, a size limit) the file is cut back to where it
    // ended, so it never holds part of `text`. False on failure, with errno telling
    // why; nothing is logged, so that a caller appending often can log once.
    [[nodiscard]] static bool appendWhole(std::string_view name, std::string_view text);
    [[nodiscard]] static bool copyFile(std::string_view from, std::string_view to);

    // One copy of the game per data folder: the first takes an advisory lock on the
    // folder and holds it until the process ends (or setDataDir moves elsewhere). A
    // second copy gets InUse and must not touch the folder. Taking the lock also
    // removes the temporary files of saves that a killed run never finished.
    // Failed: the folder cannot be opened to lock it (no permission to read it, not
    // a folder); `reason` (when given) then says why. The game does not run unlocked.
    enum class LockResult { Locked, InUse, Failed };
    [[nodiscard]] static LockResult lockDataDir(std::string* reason = nullptr);
    // Removes "NAME.tmp-XXXXXX" (and older "NAME.tmp") files; how many went. Only
    // safe while holding the lock.
    static int removeStaleTemporaries();
    // What marks a temporary file: the file's name, this, six random characters.
    static constexpr std::string_view kTempMark = ".tmp-";

    // Whether whole-file writes wait for the disk (the temporary file's data and the
    // folder's rename; on by default). Off, a write stays whole-or-nothing for a crash
    // of the game but not for a power cut: for headless runs, whose saves are scratch
    // and which write one after each of their many quick purchases. Process-wide.
    static void setFlushToDisk(bool flush);
    static bool flushToDisk();

    // Tests: make writes of a file fail after its temporary file has been partly written
    // (as a full disk or a crash would). Pass an empty function to switch off.
    static void setWriteFault(std::function<bool(std::string_view name)> shouldFail);
    // Tests: make a file unreadable, as mode 000 or another owner's file is to a
    // player (but not to root): readFile gives nothing and writeFile takes it as there
    // and unreadable. Pass an empty function to switch off.
    static void setReadFault(std::function<bool(std::string_view name)> shouldFail);
};

}  // namespace engine
