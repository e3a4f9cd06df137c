#pragma once
// settings.json: the desktop settings (DesktopSettings.h) kept between runs.
//
// The file lives in the user's config folder ($XDG_CONFIG_HOME/crush-derby/, else
// ~/.config/crush-derby/), or beside the save when the run was given its own data
// folder. It is read once at start into Engine::settings(); after that, a frame in
// which somebody called Engine::settingsChanged() ends with one whole rewrite of it
// (Storage::writeWholeFile: never half-written), however many changes the frame made.
//
// A file that is not a JSON object, or is of a version this game does not know, is
// moved aside as settings.json.bad (or .bad.2, .bad.3... beside earlier copies; a
// warning says so) and the defaults are used; a known key with a value of the wrong
// kind or out of range keeps its default (a warning names it). Keys the game does not
// know are kept and written back as they were, so a newer or older copy of the game
// loses nothing of the other's.
//
// A run's command-line choices (--fullscreen, --width/--height, --fps-cap, --msaa,
// --render-scale, --lang, --palette, --ui-scale)
// override the file's values for that run only: they are written back only once the
// player changes that setting themselves.

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/DesktopSettings.h"
#include "engine/core/Engine.h"

namespace engine {

class SettingsFile : public Subsystem {
public:
    static constexpr int kVersion = 1;
    static constexpr std::string_view kFileName = "settings.json";
    static constexpr std::string_view kBadSuffix = ".bad";

    // What a file's text holds. `error` is set (and `settings` the defaults) when the
    // whole file cannot be used; `warnings` name the keys that kept their defaults.
    struct Parsed {
        DesktopSettings settings;
        nlohmann::json unknown = nlohmann::json::object();  // keys kept as they were
        std::string error;
        std::vector<std::string> warnings;
    };
    static Parsed parse(std::string_view text);
    // The file's text for `settings`, with the `unknown` keys beside the known ones.
    static std::string serialise(const DesktopSettings& settings, const nlohmann::json& unknown);

    // The file in `dataDir` when a run has a data folder of its own; otherwise in the
    // user's config folder, from the environment ($XDG_CONFIG_HOME, then $HOME).
    static std::filesystem::path pathFor(const std::filesystem::path& dataDir);

    // Reads `file` into engine.settings() (a damaged one is moved aside) and adds the
    // writer to the engine. The folder is made when the first write needs it.
    static SettingsFile& install(Engine& engine, std::filesystem::path file);

    SettingsFile(Engine& engine, std::filesystem::path file);
    const char* name() const override { return "settings"; }
    const std::filesystem::path& file() const { return m_file; }

    // This run's command line: the value is in force now, and written back only
    // once the player changes it (see the top of this file).
    void overrideFullscreen(bool on);
    void overrideFpsCap(int cap);
    void overrideMsaa(int samples);
    void overrideRenderScale(int percent);
    void overrideLanguage(const std::string& language);
    void overridePalette(const std::string& palette);
    void overrideUiScale(int percent);

    // Writes the file now if a setting changed since the last write (the end of a
    // run, when no frame follows). False when a write failed (logged).
    bool flush();

    void endFrame() override { (void)flush(); }
    void heldFrame(float) override { (void)flush(); }

private:
    void load();
    // What goes to the file: the settings now, with each overridden field that the
    // player has not changed put back to its value on file.
    DesktopSettings toWrite();

    Engine& m_engine;
    std::filesystem::path m_file;
    nlohmann::json m_unknown = nlohmann::json::object();
    // The values the file held (what an untouched override writes back) and the
    // values the command line set; which fields the command line set.
    DesktopSettings m_onFile;
    DesktopSettings m_run;
    bool m_fullscreenOverridden = false, m_fpsCapOverridden = false, m_msaaOverridden = false;
    bool m_renderScaleOverridden = false;
    bool m_languageOverridden = false, m_paletteOverridden = false, m_uiScaleOverridden = false;
    std::uint64_t m_writtenRevision = 0;
};

}  // namespace engine
