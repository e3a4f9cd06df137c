#include "engine/core/Storage.h"

#include <SDL.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <system_error>

#include <unistd.h>

#include "engine/core/Log.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

struct StorageState {
    fs::path chosenDir;               // setDataDir; empty: the per-user folder
    std::string appName = "engine";   // names the per-user folder
    fs::path dir;                     // the folder in use once ready
    bool ready = false;
    std::function<bool(std::string_view)> writeFault;
    std::optional<Date> today;
};

StorageState& state() {
    static StorageState s;
    return s;
}

bool validName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find('/') == std::string_view::npos && name.find('\\') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

}  // namespace

void Storage::setAppName(std::string name) {
    state().appName = std::move(name);
    state().ready = false;
}

void Storage::setDataDir(fs::path dir) {
    state().chosenDir = std::move(dir);
    state().ready = false;
}

const fs::path& Storage::dataDir() {
    StorageState& s = state();
    if (!s.ready) {
        s.dir = s.chosenDir;
        if (s.dir.empty()) {
            if (char* pref = SDL_GetPrefPath(s.appName.c_str(), s.appName.c_str())) {
                s.dir = pref;
                SDL_free(pref);
            } else {
                s.dir = fs::current_path() / (s.appName + "-data");
                logWarning("storage", "no per-user folder ({}); using {}", SDL_GetError(), s.dir.string());
            }
        }
        std::error_code ec;
        fs::create_directories(s.dir, ec);
        if (ec) logError("storage", "cannot create data folder {}: {}", s.dir.string(), ec.message());
        s.ready = true;
    }
    return s.dir;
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
        logError("storage", "refused file name \"{}\"", name);
        return std::nullopt;
    }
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
        logError("storage", "refused file name \"{}\"", name);
        return false;
    }
    const std::string temp = path + ".tmp";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) {
        logError("storage", "cannot write {}: {}", temp, std::strerror(errno));
        return false;
    }
    const bool fault = state().writeFault && state().writeFault(name);
    const std::size_t wanted = fault ? text.size() / 2 : text.size();
    bool ok = std::fwrite(text.data(), 1, wanted, f) == wanted;
    ok = std::fflush(f) == 0 && ok;
    ok = ::fsync(fileno(f)) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    if (fault) {
        logError("storage", "write of {} interrupted", path);
        return false;  // the half-written temporary stays behind, the real file is untouched
    }
    if (!ok) {
        logError("storage", "could not write {}: {}", temp, std::strerror(errno));
        std::remove(temp.c_str());
        return false;
    }
    std::error_code ec;
    fs::rename(temp, path, ec);
    if (ec) {
        logError("storage", "could not replace {}: {}", path, ec.message());
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

bool Storage::copyFile(std::string_view from, std::string_view to) {
    const auto text = readFile(from);
    if (!text) return false;
    return writeFile(to, *text);
}

void Storage::setWriteFault(std::function<bool(std::string_view)> shouldFail) {
    state().writeFault = std::move(shouldFail);
}

Date Clock::today() {
    if (state().today) return *state().today;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

void Clock::setToday(std::optional<Date> date) { state().today = date; }

std::optional<Date> Clock::parse(std::string_view text) {
    int y = 0, m = 0, d = 0;
    char tail = 0;
    const std::string s(text);
    if (std::sscanf(s.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) != 3) return std::nullopt;
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m < 1 || m > 12 || d < 1 || d > kDays[m - 1]) return std::nullopt;
    return Date{y, m, d};
}

}  // namespace engine
