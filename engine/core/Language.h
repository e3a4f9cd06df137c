#pragma once
// The language of the interface: which catalogue (Catalogue.h) the menus and the HUD
// read their texts from, and tr(), the one door every interface text goes through.
//
// tr() is for what the player reads on the screen only. Texts that are data (event
// and analytics texts, scene, template and object names, save fields, log lines)
// never pass through it, so they stay the same in every language.
//
// The language is Engine::settings().language when it is set ("es", "de_AT", "en").
// Left empty, it follows the environment the way gettext reads it (LANGUAGE, a colon
// list, then LC_ALL, LC_MESSAGES, LANG), but only in a process that asked for that
// (the game itself); tests and tools stay in English unless they choose a language.
// Unlike the C library, no installed system locale is needed, and a C locale does not
// switch LANGUAGE off. A language with no catalogue falls back to the next wish, then
// to English, the language the texts are written in.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// `english` in the interface's language: its translation, or itself when the
// language is English or the catalogue has no entry for it. Safe from any thread.
std::string tr(std::string_view english);

// Marks a text for the catalogue where it has to stay a constant (a table's entry, a
// header's constant); what shows it passes it through tr().
constexpr const char* trMark(const char* english) {
    return english;
}

namespace language {

// The catalogues' file name: <dir>/<code>/LC_MESSAGES/crush-derby.mo.
inline constexpr std::string_view kDomain = "crush-derby";

// The codes to try for one locale name, most specific first: "es_ES.UTF-8@euro" gives
// "es_ES", "es"; "de-AT" gives "de_AT", "de". "C", "POSIX" and "" give none.
std::vector<std::string> candidates(std::string_view localeName);

// The environment's wishes in order, each already split into candidates.
std::vector<std::string> environmentWishes();

// Whether an empty settings language follows the environment (off until called).
void followEnvironment(bool follow);

// Where the catalogues are looked for, in order. By default: locale/ beside the
// executable (the build tree), ../share/locale from it and the install's locale
// folder (an installed game), then the build tree's (tests).
void setSearchDirs(std::vector<std::filesystem::path> dirs);
std::vector<std::filesystem::path> searchDirs();

// The code of the catalogue in use ("es", "de"), or "en" when the texts are English.
std::string active();

}  // namespace language
}  // namespace engine
