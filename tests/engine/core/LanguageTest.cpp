// The interface's language: which catalogue a run reads, how the environment's
// wishes are read, and the catalogues themselves (built from po/ into the build tree).

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/Catalogue.h"
#include "engine/core/Engine.h"
#include "engine/core/Language.h"

namespace {

using engine::tr;
namespace language = engine::language;

// Sets the locale variables for one test and puts the old ones back after it.
class LocaleEnvironment {
public:
    // Starts each test with none of the four variables set, whatever the machine's own locale is.
    // An unset variable is saved as nullopt, not as an empty string, so that the destructor can
    // tell the two apart.
    LocaleEnvironment() {
        for (const char* var : kVars) {
            const char* v = std::getenv(var);
            m_saved.emplace_back(v ? std::optional<std::string>(v) : std::nullopt);
            unsetenv(var);
        }
    }
    // Walks kVars and m_saved by the same index, setting a variable that had a value and unsetting
    // one that had none. It also turns off followEnvironment, which a test may have turned on and
    // which would otherwise carry over into later tests.
    ~LocaleEnvironment() {
        for (std::size_t i = 0; i < std::size(kVars); ++i)
            m_saved[i] ? setenv(kVars[i], m_saved[i]->c_str(), 1) : unsetenv(kVars[i]);
        language::followEnvironment(false);
    }
    void set(const char* var, const char* value) { setenv(var, value, 1); }

private:
    static constexpr const char* kVars[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    // One entry for each name in kVars, in the same order; nullopt means the variable was not set.
    std::vector<std::optional<std::string>> m_saved;
};

std::filesystem::path catalogueFile(const char* code) {
    return std::filesystem::path(CRUSH_LOCALE_DIR) / code / "LC_MESSAGES" / "crush-derby.mo";
}

TEST(Language, ALocaleNameGivesItsCodesMostSpecificFirst) {
    // The codeset after the dot and the modifier after the @ are dropped, and a hyphen becomes an
    // underscore. The full code comes first, then the language alone: "de-CH" gives de_CH, de.
    // Names that ask for no language give an empty list.
    const std::vector<std::pair<const char*, std::vector<std::string>>> cases = {
        {"es_ES.UTF-8", {"es_ES", "es"}},
        {"de_AT.ISO-8859-1@euro", {"de_AT", "de"}},
        {"de-CH", {"de_CH", "de"}},
        {"es", {"es"}},
        {"C", {}},
        {"C.UTF-8", {}},
        {"POSIX", {}},
        {"", {}},
    };
    for (const auto& [name, codes] : cases)
        EXPECT_EQ(language::candidates(name), codes) << name;
}

TEST(Language, TheEnvironmentIsReadAsGettextReadsIt) {
    LocaleEnvironment env;
    EXPECT_TRUE(language::environmentWishes().empty());
    env.set("LANG", "fr_FR.UTF-8");
    env.set("LC_MESSAGES", "de_DE.UTF-8");
    EXPECT_EQ(language::environmentWishes(), (std::vector<std::string>{"de_DE", "de"}))
        << "LC_MESSAGES comes before LANG";
    // es_MX expands to es_MX, es; the list's own de follows; then LC_MESSAGES adds de_DE. Its
    // plain de is already there and is not repeated, which is why de stands before de_DE here.
    env.set("LANGUAGE", "es_MX:de");
    EXPECT_EQ(language::environmentWishes(),
              (std::vector<std::string>{"es_MX", "es", "de", "de_DE"}))
        << "LANGUAGE's list first, in order, each code once";
    // LC_ALL overrides LC_MESSAGES and gives no codes itself, so de_DE drops out while LANGUAGE's
    // own list stays.
    env.set("LC_ALL", "C");
    EXPECT_EQ(language::environmentWishes(), (std::vector<std::string>{"es_MX", "es", "de"}));
}

TEST(Language, TheSettingsChooseTheCatalogueAndAChangeTakesEffectAtOnce) {
    engine::Engine e;
    EXPECT_EQ(tr("MUSIC ON"), "MUSIC ON") << "English until a language is chosen";
    e.settings().language = "es";
    e.settingsChanged();
    EXPECT_EQ(language::active(), "es");
    EXPECT_EQ(tr("MUSIC ON"), "MÚSICA: SÍ");
    e.settings().language = "de_AT";  // no Austrian catalogue: the German one
    e.settingsChanged();
    EXPECT_EQ(tr("MUSIC ON"), "MUSIK AN");
    EXPECT_EQ(tr("a text the catalogue lacks"), "a text the catalogue lacks");
    e.settings().language = "fr";
    e.settingsChanged();
    EXPECT_EQ(language::active(), "en") << "a language with no catalogue falls back to English";
    EXPECT_EQ(tr("MUSIC ON"), "MUSIC ON");
}

TEST(Language, AnEmptySettingFollowsTheEnvironmentOnlyWhereTheRunAskedForIt) {
    LocaleEnvironment env;
    // Set before the engine exists, yet the first check still reads English: the variable counts
    // only after followEnvironment(true).
    env.set("LANGUAGE", "fr:de");  // no French catalogue: the next wish
    engine::Engine e;
    EXPECT_EQ(tr("BACK"), "BACK") << "tests and tools stay in English";
    language::followEnvironment(true);
    EXPECT_EQ(tr("BACK"), "ZURÜCK");
    e.settings().language = "en";
    e.settingsChanged();
    EXPECT_EQ(tr("BACK"), "BACK") << "the settings' choice wins over the environment";
}

// fmt placeholders ("{}", "{:02}") must come through a translation unchanged, or the
// text would throw or show the wrong number; and both languages translate the same texts.
TEST(Catalogue, BothCataloguesTranslateTheSameTextsKeepingTheirPlaceholders) {
    engine::Catalogue es, de;
    std::string error;
    ASSERT_TRUE(es.load(catalogueFile("es"), &error)) << error;
    ASSERT_TRUE(de.load(catalogueFile("de"), &error)) << error;
    EXPECT_GT(es.size(), 50u);
    // Matches from an opening brace to the next closing one, so "{:02}:{}" gives "{:02}" and "{}".
    // The lists are compared in order, so a translation that swaps two different placeholders
    // fails as well.
    const std::regex placeholder(R"(\{[^}]*\})");
    auto placeholders = [&](const std::string& s) {
        std::vector<std::string> out;
        for (auto it = std::sregex_iterator(s.begin(), s.end(), placeholder);
             it != std::sregex_iterator(); ++it)
            out.push_back(it->str());
        return out;
    };
    // Equal sizes, together with every German entry's English text being found in the Spanish
    // catalogue, show that both cover the same texts. Looking only one way would miss a text that
    // German lacks.
    for (const engine::Catalogue* c : {&es, &de}) {
        EXPECT_EQ(c->size(), es.size());
        for (const auto& [english, translated] : c->entries()) {
            EXPECT_NE(es.find(english), nullptr) << english;
            EXPECT_EQ(placeholders(translated), placeholders(english)) << english;
        }
    }
}

TEST(Catalogue, ADamagedFileLeavesItEmptyWithAReason) {
    engine::Catalogue c;
    std::string error;
    EXPECT_FALSE(c.load("/nonexistent/crush-derby.mo", &error));
    EXPECT_NE(error.find("cannot open"), std::string::npos);
    EXPECT_FALSE(c.parse("not a catalogue at all", &error));
    EXPECT_NE(error.find("not a compiled message catalogue"), std::string::npos);
    // A real header whose one entry points far past the end of the file.
    std::string bytes(28, '\0');
    // Writes v as four bytes, lowest first, whatever the byte order of the machine: 28 becomes 1c
    // 00 00 00.
    auto put = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<char>((v >> (8 * i)) & 0xff);
    };
    put(0, 0x950412de);
    put(8, 1);
    // The two tables of a single entry follow the 28-byte header. Each entry is a length and an
    // offset, 8 bytes together, so the tables start at 28 and 28 + 8 = 36, and the file ends at
    // 44.
    put(12, 28);
    put(16, 36);
    bytes.resize(44, '\0');
    put(28, 5);
    // The entry's text claims to start at byte 100000 of a 44-byte file. The header and tables
    // themselves fit, so parsing gets as far as the check on the entry.
    put(32, 100000);
    EXPECT_FALSE(c.parse(bytes, &error));
    EXPECT_NE(error.find("outside the file"), std::string::npos);
    EXPECT_TRUE(c.empty());
}

}  // namespace
