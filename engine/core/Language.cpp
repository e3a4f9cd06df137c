/*
 * Translates interface text through a message catalogue, with the English text itself as the
 * lookup key. A list of wished language codes comes from the engine's settings or, if following is
 * switched on, from the environment, and the first wish with a loadable catalogue wins. That
 * choice is kept in one shared state and made again when the wishes or search directories change.
 * The public functions that touch this state take its mutex, while the helpers in the unnamed
 * namespace rely on the caller holding it.
 */
#include "engine/core/Language.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <system_error>

#include "engine/core/Catalogue.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

struct State {
    std::mutex mutex;
    bool follow = false;
    std::optional<std::vector<std::string>> environment;  // read once
    std::optional<std::vector<std::filesystem::path>> dirs;
    std::vector<std::string> wishes;  // what the catalogue below was chosen for
    bool chosen = false;
    std::string code = "en";
    Catalogue catalogue;
};

State& state() {
    static State s;
    return s;
}

// Order is priority. A program at /opt/game/bin/app looks in /opt/game/bin/locale, then
// /opt/game/share/locale, then the directories set at build time. If the link cannot be read, the
// first two are left out.
std::vector<std::filesystem::path> defaultDirs() {
    std::vector<std::filesystem::path> dirs;
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        dirs.push_back(exe.parent_path() / "locale");
        dirs.push_back(exe.parent_path().parent_path() / "share" / "locale");
    }
#ifdef CRUSH_LOCALE_INSTALL_DIR
    dirs.emplace_back(CRUSH_LOCALE_INSTALL_DIR);
#endif
#ifdef CRUSH_LOCALE_BUILD_DIR
    dirs.emplace_back(CRUSH_LOCALE_BUILD_DIR);
#endif
    return dirs;
}

// A language in the engine's settings beats the environment, even when following is on. An empty
// list means English.
std::vector<std::string> wishesNow(State& s) {
    if (const Engine* e = Engine::currentOrNull(); e && !e->settings().language.empty())
        return language::candidates(e->settings().language);
    if (!s.follow) return {};
    if (!s.environment) s.environment = language::environmentWishes();
    return *s.environment;
}

// Loads the first wish that has a catalogue; English when none has (or one is English).
void choose(State& s, const std::vector<std::string>& wishes) {
    // Recorded even if nothing is found, so a failed search and its warning are not repeated by
    // each tr() call.
    s.wishes = wishes;
    s.chosen = true;
    s.code = "en";
    s.catalogue = Catalogue{};
    if (!s.dirs) s.dirs = defaultDirs();
    for (const std::string& code : wishes) {
        // The keys are English already, so an empty catalogue serves. Later wishes are not tried:
        // "en:de" stays English, and "en_GB" is reported as "en".
        if (code == "en" || code.rfind("en_", 0) == 0) return;
        for (const auto& dir : *s.dirs) {
            const auto file = dir / code / "LC_MESSAGES" / (std::string(language::kDomain) + ".mo");
            std::error_code ec;
            if (!std::filesystem::is_regular_file(file, ec)) continue;
            std::string error;
            if (s.catalogue.load(file, &error)) {
                s.code = code;
                return;
            }
            logWarning("language", "{}; looking further", error);
        }
    }
    if (!wishes.empty())
        logWarning("language", "no catalogue for '{}'; the interface stays in English",
                   wishes.front());
}

}  // namespace

// Wishes are worked out on each call, so a changed setting takes effect with the next text. The
// result is a copy because a later call may replace the catalogue once the lock is released.
std::string tr(std::string_view english) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    std::vector<std::string> wishes = wishesNow(s);
    if (!s.chosen || wishes != s.wishes) choose(s, wishes);
    if (const std::string* t = s.catalogue.find(english)) return *t;
    return std::string(english);
}

namespace language {

// Goes from specific to general: "pt-BR.UTF-8" loses its encoding, becomes "pt_BR" and yields
// "pt_BR", "pt". A plain "de" yields just itself, and "C", "POSIX" or an empty name yield nothing.
std::vector<std::string> candidates(std::string_view name) {
    if (const auto at = name.find_first_of(".@"); at != std::string_view::npos)
        name = name.substr(0, at);
    if (name.empty() || name == "C" || name == "POSIX") return {};
    std::string full(name);
    for (char& c : full)
        if (c == '-') c = '_';
    std::vector<std::string> out{full};
    if (const auto cut = full.find('_'); cut != std::string::npos && cut > 0)
        out.push_back(full.substr(0, cut));
    return out;
}

std::vector<std::string> environmentWishes() {
    std::vector<std::string> out;
    auto add = [&out](std::string_view name) {
        // Repeats are dropped and the earliest place kept: "de_AT:de_DE" gives de_AT, de, de_DE.
        for (std::string& c : candidates(name))
            if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(std::move(c));
    };
    if (const char* list = std::getenv("LANGUAGE"); list && *list) {
        std::string_view rest(list);
        while (!rest.empty()) {
            const auto colon = rest.find(':');
            add(rest.substr(0, colon));
            if (colon == std::string_view::npos) break;
            rest.remove_prefix(colon + 1);
        }
    }
    // The first of these that is set names the locale, as the C library reads it.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(var); v && *v) {
            add(v);
            // Stops even if the name added no wish, so LC_ALL=C hides a LANG of "de_DE".
            break;
        }
    return out;
}

void followEnvironment(bool follow) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.follow = follow;
    // Forces a fresh read of the variables at the next lookup. The choice needs no reset, since
    // differing wishes bring a new one about.
    s.environment.reset();
}

void setSearchDirs(std::vector<std::filesystem::path> dirs) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.dirs = std::move(dirs);
    // The wishes are the same as before, so only this flag makes the next lookup search the new
    // directories.
    s.chosen = false;
}

std::vector<std::filesystem::path> searchDirs() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (!s.dirs) s.dirs = defaultDirs();
    return *s.dirs;
}

// Makes the same choice as tr(), so it may load a catalogue itself and does not depend on a text
// having been translated first.
std::string active() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    std::vector<std::string> wishes = wishesNow(s);
    if (!s.chosen || wishes != s.wishes) choose(s, wishes);
    return s.code;
}

}  // namespace language
}  // namespace engine
