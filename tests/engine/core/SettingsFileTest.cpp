// settings.json: what a run changes is there for the next run, a damaged file is kept
// aside for the defaults, keys another copy of the game wrote survive, and a run's
// command line is not written back unless the player changes that setting.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/SettingsFile.h"
#include "tests/support/Frames.h"

namespace fs = std::filesystem;
using engine::DesktopSettings;
using engine::SettingsFile;
using nlohmann::json;

namespace {

// Takes settings through whole runs of an engine: install reads the file, a test edits the live
// settings and calls settingsChanged, and a frame or a flush puts them on disk. A second engine,
// or the raw file, then shows what was kept. Each test has a folder named after the process id, so
// test processes running side by side do not meet, and it is removed before and after. Text is
// written and read in binary, so a file kept aside can be compared byte for byte.
class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("crush-settings-" + std::to_string(::getpid()));
        // Clears what a crashed run with the same process id may have left; a folder that does not
        // exist is no error here.
        fs::remove_all(dir);
        file = dir / "settings.json";
    }
    void TearDown() override { fs::remove_all(dir); }

    void writeText(const fs::path& path, const std::string& text) {
        // A stream does not create folders, and SetUp leaves none behind.
        fs::create_directories(path.parent_path());
        // The unnamed stream closes at the end of the statement, so the text is on disk before
        // install reads it.
        std::ofstream(path, std::ios::binary) << text;
    }
    std::string readText(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Throws on malformed text, which fails the calling test.
    json onDisk() { return json::parse(readText(file)); }

    fs::path dir, file;
};

// Every stored field away from its default.
void changeEveryField(DesktopSettings& s) {
    // A field left at its default would pass the round trip even if it were never stored, so a new
    // stored field needs a line here. The values must also be ones the parser accepts, or they
    // would come back as defaults.
    s.masterVolume = 35;
    s.musicVolume = 0;
    s.effectsVolume = 80;
    s.fullscreen = true;
    // The negative x has to survive: a window can start left of the main screen.
    s.window = engine::WindowPlace{-20, 40, 432, 768};
    s.vsync = false;
    s.fpsCap = 144;
    s.msaa = 4;
    s.renderScale = 75;
    s.keyBindings = {{"pause", 41}, {"steer_up", 26}};
    s.pauseOnFocusLoss = false;
    s.reducedMotion = true;
    s.firstMatchHintSeen = true;
    s.language = "de";
    s.palette = "blue-orange";
    s.uiScale = 150;
}

TEST_F(SettingsFileTest, WhatOneRunChangesTheNextRunReads) {
    {
        // This engine is gone before the next one reads the file, as between two real runs.
        engine::Engine run;
        SettingsFile::install(run, file);
        EXPECT_FALSE(fs::exists(file)) << "nothing written until something changes";
        changeEveryField(run.settings());
        run.settingsChanged();
        // The write comes with a frame, so the file is looked at only after one has run.
        testsupport::frames(run, 1);
        ASSERT_TRUE(fs::exists(file));
    }
    engine::Engine next;
    SettingsFile::install(next, file);
    DesktopSettings expected;
    changeEveryField(expected);
    // Everything but the run's own counter.
    expected.revision = next.settings().revision;
    // Comparing the serialised text covers all stored fields at once.
    EXPECT_EQ(SettingsFile::serialise(next.settings(), {}), SettingsFile::serialise(expected, {}));
    EXPECT_EQ(onDisk()["version"], SettingsFile::kVersion);
    EXPECT_FALSE(onDisk().contains("revision"));
}

TEST_F(SettingsFileTest, ADamagedFileIsKeptAsideAndTheDefaultsUsed) {
    struct Case {
        const char* what;
        std::string text;
    };
    // The binary case gives its length, 6, because it holds a NUL; without it the string would
    // stop after four bytes.
    const Case cases[] = {
        {"not JSON", "{\"version\": 1, \"masterVolume\": 4"},
        {"binary", std::string("\x89PNG\0\x01", 6)},
        {"empty", ""},
        {"not an object", "[1, 2, 3]"},
        {"no version", "{\"masterVolume\": 10}"},
        {"a newer version", "{\"version\": 2, \"masterVolume\": 10}"},
        {"a version that is text", "{\"version\": \"1\", \"masterVolume\": 10}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Frees the .bad name. A file kept from the case before would push this one to a numbered
        // name.
        fs::remove_all(dir);
        writeText(file, c.text);
        engine::Engine run;
        SettingsFile::install(run, file);
        // The default, even where the text is valid JSON and says 10: a file with a wrong version
        // is not read in part.
        EXPECT_EQ(run.settings().masterVolume, 100);
        // The damaged file is moved, not copied, so its old place is empty.
        EXPECT_FALSE(fs::exists(file));
        EXPECT_EQ(readText(dir / "settings.json.bad"), c.text) << "kept as it was";
        // The next change writes a good file in its place.
        run.settings().musicVolume = 20;
        run.settingsChanged();
        testsupport::frames(run, 1);
        EXPECT_EQ(onDisk()["musicVolume"], 20);
    }
}

TEST_F(SettingsFileTest, EachDamagedFileIsKeptBesideTheEarlierOnes) {
    const std::string texts[] = {"{\"version\": 1,", "[]", "not settings"};
    // The folder is not cleared between passes, so the kept files pile up and their names count on
    // from .bad to .bad.2 and .bad.3.
    for (const std::string& text : texts) {
        writeText(file, text);
        engine::Engine run;
        SettingsFile::install(run, file);
        EXPECT_EQ(run.settings().masterVolume, 100);
    }
    EXPECT_EQ(readText(dir / "settings.json.bad"), texts[0]);
    EXPECT_EQ(readText(dir / "settings.json.bad.2"), texts[1]);
    EXPECT_EQ(readText(dir / "settings.json.bad.3"), texts[2]);
}

TEST_F(SettingsFileTest, ABadValueKeepsItsDefaultAndTheRestIsRead) {
    // Eight entries are bad: masterVolume, effectsVolume, msaa, renderScale, palette, the window's
    // width, the horn binding and reducedMotion. The other settings, musicVolume, uiScale and
    // fpsCap, must come through.
    const auto parsed = SettingsFile::parse(R"({
        "version": 1, "masterVolume": 250, "musicVolume": 40, "effectsVolume": "loud",
        "msaa": 3, "renderScale": 60, "uiScale": 125, "palette": "purple", "fpsCap": 30,
        "window": {"x": 5, "y": 6, "width": 0, "height": 960},
        "keyBindings": {"pause": 41, "horn": -3}, "reducedMotion": 1
    })");
    // An error is for a file that can't be used at all; single bad values only give warnings.
    ASSERT_EQ(parsed.error, "");
    const DesktopSettings& s = parsed.settings;
    // Compared with a default object and not with numbers, so the test holds when a default
    // changes.
    const DesktopSettings defaults;
    EXPECT_EQ(s.masterVolume, defaults.masterVolume);
    EXPECT_EQ(s.musicVolume, 40);
    EXPECT_EQ(s.effectsVolume, defaults.effectsVolume);
    EXPECT_EQ(s.msaa, defaults.msaa);
    EXPECT_EQ(s.renderScale, defaults.renderScale);
    EXPECT_EQ(s.uiScale, 125);
    EXPECT_EQ(s.palette, defaults.palette);
    EXPECT_EQ(s.fpsCap, 30);
    // A width of 0 drops the whole window, its good x and y included.
    EXPECT_FALSE(s.window);
    // One bad key code drops all the bindings, so the valid "pause" goes too.
    EXPECT_TRUE(s.keyBindings.empty());
    // The number 1 is not taken for true.
    EXPECT_FALSE(s.reducedMotion);
    // One warning for each bad setting, even where it holds several values.
    EXPECT_EQ(parsed.warnings.size(), 8u);
    EXPECT_TRUE(parsed.unknown.empty()) << "a known key with a bad value is not kept as unknown";
}

TEST_F(SettingsFileTest, KeysTheGameDoesNotKnowAreWrittenBack) {
    writeText(file, R"({"version": 1, "musicVolume": 30, "colourTheme": "night",
                        "future": {"deep": [1, 2, {"x": null}]}})");
    engine::Engine run;
    SettingsFile::install(run, file);
    EXPECT_EQ(run.settings().musicVolume, 30);
    // Some known setting has to change, or the file would not be rewritten and the check would
    // prove nothing.
    run.settings().effectsVolume = 10;
    run.settingsChanged();
    testsupport::frames(run, 1);
    const json j = onDisk();
    EXPECT_EQ(j["colourTheme"], "night");
    // Compared as parsed JSON, so nesting and the null count but spacing does not.
    EXPECT_EQ(j["future"], json::parse(R"({"deep": [1, 2, {"x": null}]})"));
    EXPECT_EQ(j["musicVolume"], 30);
    EXPECT_EQ(j["effectsVolume"], 10);
}

TEST_F(SettingsFileTest, TheCommandLineIsWrittenBackOnlyOnceThePlayerChangesIt) {
    writeText(file, R"({"version": 1, "fullscreen": false, "fpsCap": 60, "msaa": 0})");
    engine::Engine run;
    SettingsFile& settings = SettingsFile::install(run, file);
    // The overrides come after install and lie over the values just read: fpsCap runs at 0 while
    // the file's 60 is kept for writing.
    settings.overrideFullscreen(true);
    settings.overrideFpsCap(0);
    settings.overrideMsaa(4);
    settings.overrideRenderScale(100);
    EXPECT_TRUE(run.settings().fullscreen);
    EXPECT_EQ(run.settings().fpsCap, 0);

    run.settings().masterVolume = 50;  // something else changes: the file is rewritten
    run.settingsChanged();
    testsupport::frames(run, 1);
    json j = onDisk();
    EXPECT_EQ(j["masterVolume"], 50);
    EXPECT_EQ(j["fullscreen"], false);
    EXPECT_EQ(j["fpsCap"], 60);
    EXPECT_EQ(j["msaa"], 0);
    // The file had no renderScale, so the default is written and not the command line's 100.
    EXPECT_EQ(j["renderScale"], -1);

    // The player leaves fullscreen, then goes back: from the first change it is theirs.
    run.settings().fullscreen = false;
    run.settingsChanged();
    // A frame passes with fullscreen off, so the later true is a change of the player's own
    // although it equals the override.
    testsupport::frames(run, 1);
    run.settings().fullscreen = true;
    run.settingsChanged();
    // Flush writes at once, without waiting for a frame.
    ASSERT_TRUE(settings.flush());
    j = onDisk();
    EXPECT_EQ(j["fullscreen"], true);
    // The player's change frees only the setting it touched; fpsCap still keeps the file's value.
    EXPECT_EQ(j["fpsCap"], 60);
}

TEST_F(SettingsFileTest, ItLivesInTheRunsDataFolderOrTheUsersConfigFolder) {
    // A data folder given for the run comes before the environment, and the file lies directly in
    // it.
    EXPECT_EQ(SettingsFile::pathFor("/tmp/run"), fs::path("/tmp/run/settings.json"));
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // Copied because setenv may invalidate the pointer getenv returned.
    const std::string savedXdg = xdg ? xdg : "";
    ::setenv("XDG_CONFIG_HOME", "/somewhere/config", 1);
    // An empty path stands for a run without a data folder of its own.
    EXPECT_EQ(SettingsFile::pathFor({}), fs::path("/somewhere/config/crush-derby/settings.json"));
    // A relative one is not a place to trust (the XDG base-directory rules say to ignore it).
    ::setenv("XDG_CONFIG_HOME", "relative", 1);
    EXPECT_EQ(SettingsFile::pathFor({}),
              fs::path(std::getenv("HOME")) / ".config/crush-derby/settings.json");
    // The environment belongs to the whole process, so later tests need it back. The pointer is
    // only tested for null here, to tell a variable that was unset from one that was set to
    // nothing.
    if (xdg)
        ::setenv("XDG_CONFIG_HOME", savedXdg.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
