/*
 * Loads the desktop settings from a JSON file when the object is built and rewrites the whole file
 * when the settings' revision has moved. parse() lets Reader take the known keys out of the JSON
 * object one by one, and what remains is carried along for serialise() to write back. load()
 * copies the result into the engine's settings, m_onFile and m_run, so overrides must come after
 * construction. From then on toWrite() compares the live settings with m_run to choose between the
 * live value and the one on file. flush() looks only at the revision, so a change that leaves it
 * alone waits for one that moves it.
 */
#include "engine/core/SettingsFile.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/AsidePath.h"
#include "engine/core/Log.h"
#include "engine/core/Storage.h"

namespace engine {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {
constexpr std::string_view kTag = "settings";
constexpr int kMaxFpsCap = 1000;
constexpr int kMaxWindowSide = 16384;
// Window positions far beyond any desktop are damage, not a place.
constexpr int kMaxWindowOffset = 1 << 20;

// Reads the known keys out of a file's object, one at a time: a good value lands in
// the settings, a bad one leaves the default there and adds a warning.
class Reader {
public:
    // Both references are kept, and `object` is changed by each read, so the two must outlive the
    // Reader.
    Reader(json& object, std::vector<std::string>& warnings)
        : m_object(object), m_warnings(warnings) {}

    // An integer in [lo, hi].
    void integer(const char* key, int& out, int lo, int hi) {
        take(key, [&](const json& v) {
            if (!v.is_number_integer()) return false;
            // Compared as 64 bits before narrowing: 4294967396 would become 100 as a 32-bit int
            // and pass for a full volume. A number written as 80.0 is a float in JSON and is
            // refused above.
            const auto n = v.get<std::int64_t>();
            if (n < lo || n > hi) return false;
            out = static_cast<int>(n);
            return true;
        });
    }
    // One of the listed integers.
    void choice(const char* key, int& out, std::initializer_list<int> allowed) {
        take(key, [&](const json& v) {
            if (!v.is_number_integer()) return false;
            const auto n = v.get<std::int64_t>();
            for (int a : allowed)
                if (n == a) {
                    out = a;
                    return true;
                }
            return false;
        });
    }
    void flag(const char* key, bool& out) {
        take(key, [&](const json& v) {
            // Only true and false count; 0 and 1 are refused.
            if (!v.is_boolean()) return false;
            out = v.get<bool>();
            return true;
        });
    }
    // A string, or one of `allowed` when it lists any.
    void text(const char* key, std::string& out, std::initializer_list<const char*> allowed = {}) {
        take(key, [&](const json& v) {
            if (!v.is_string()) return false;
            const auto& s = v.get_ref<const std::string&>();
            // With no list any string is taken, as for "language", so whoever uses the value must
            // cope with one it does not know.
            if (allowed.size() == 0) {
                out = s;
                return true;
            }
            for (const char* a : allowed)
                if (s == a) {
                    out = s;
                    return true;
                }
            return false;
        });
    }
    void window(const char* key, std::optional<WindowPlace>& out) {
        take(key, [&](const json& v) {
            // null is a good value meaning no remembered place; serialise() writes it when
            // `window` is empty.
            if (v.is_null()) {
                out.reset();
                return true;
            }
            if (!v.is_object()) return false;
            // Filled on the side and copied out at the end, so a good x and y with a width of 0
            // leave the default untouched instead of half a place.
            WindowPlace place;
            auto side = [&](const char* k, int& to, int lo, int hi) {
                const auto it = v.find(k);
                if (it == v.end() || !it->is_number_integer()) return false;
                const auto n = it->get<std::int64_t>();
                if (n < lo || n > hi) return false;
                to = static_cast<int>(n);
                return true;
            };
            // Negative positions are allowed, since a monitor to the left of the main one has
            // them: x = -1920 passes, x = 2000000 is over 1048576 and fails.
            if (!side("x", place.x, -kMaxWindowOffset, kMaxWindowOffset) ||
                !side("y", place.y, -kMaxWindowOffset, kMaxWindowOffset) ||
                !side("width", place.width, 1, kMaxWindowSide) ||
                !side("height", place.height, 1, kMaxWindowSide))
                return false;
            out = place;
            return true;
        });
    }
    void keys(const char* key, std::map<std::string, int>& out) {
        take(key, [&](const json& v) {
            if (!v.is_object()) return false;
            // All or nothing: one bad code drops the whole map and the default bindings stay. A
            // good map replaces the defaults entirely, and its action names are not checked here.
            std::map<std::string, int> read;
            for (const auto& [action, code] : v.items()) {
                // SDL's scancodes run from 0 to 511.
                if (!code.is_number_integer() || code.get<std::int64_t>() < 0 ||
                    code.get<std::int64_t>() > 511)
                    return false;
                read[action] = code.get<int>();
            }
            out = std::move(read);
            return true;
        });
    }

private:
    // Takes `key` out of the object (what stays is the unknown keys) and hands its
    // value to `read`, which says whether it was good.
    template <typename Read>
    void take(const char* key, Read read) {
        const auto it = m_object.find(key);
        // An absent key is no error: the default stays and there is no warning.
        if (it == m_object.end()) return;
        // Moved out before the erase, which destroys the element; the warning below still needs
        // the value.
        const json value = std::move(*it);
        m_object.erase(it);
        // `read` must leave its target alone when it returns false, because the warning promises
        // the default.
        if (!read(value))
            m_warnings.push_back(fmt::format("\"{}\" has a bad value ({}); using the default", key,
                                             quoteInput(value.dump())));
    }

    json& m_object;
    std::vector<std::string>& m_warnings;
};

}  // namespace

SettingsFile::Parsed SettingsFile::parse(std::string_view text) {
    Parsed out;
    // With exceptions off, bad syntax gives a discarded value, tested next. Each early return
    // below leaves `settings` at its defaults and `unknown` empty.
    json object = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (object.is_discarded()) {
        out.error = "it is not JSON";
        return out;
    }
    if (!object.is_object()) {
        out.error = "it is not a JSON object";
        return out;
    }
    const auto version = object.find("version");
    if (version == object.end() || !version->is_number_integer() ||
        version->get<std::int64_t>() != kVersion) {
        out.error = fmt::format("its version is {}, this game reads {}",
                                version == object.end() ? "missing" : quoteInput(version->dump()),
                                kVersion);
        return out;
    }
    // Removed so that it does not end up among the unknown keys. The iterator is invalid from here
    // on.
    object.erase(version);

    DesktopSettings& s = out.settings;
    Reader r(object, out.warnings);
    // A new setting needs a line both here and in serialise(): read only, its value vanishes from
    // the file at the next write; written only, the file's value is overwritten by the default.
    r.integer("masterVolume", s.masterVolume, 0, 100);
    r.integer("musicVolume", s.musicVolume, 0, 100);
    r.integer("effectsVolume", s.effectsVolume, 0, 100);
    r.flag("fullscreen", s.fullscreen);
    r.window("window", s.window);
    r.flag("vsync", s.vsync);
    r.integer("fpsCap", s.fpsCap, -1, kMaxFpsCap);
    r.choice("msaa", s.msaa, {-1, 0, 2, 4});
    r.choice("renderScale", s.renderScale, {-1, 50, 75, 100});
    r.keys("keyBindings", s.keyBindings);
    r.flag("pauseOnFocusLoss", s.pauseOnFocusLoss);
    r.flag("reducedMotion", s.reducedMotion);
    r.flag("firstMatchHintSeen", s.firstMatchHintSeen);
    r.text("language", s.language);
    r.text("palette", s.palette, {"standard", "blue-orange"});
    r.choice("uiScale", s.uiScale, {100, 125, 150});
    // Only the unknown keys are left once the reads above have run, so this has to come last.
    out.unknown = std::move(object);
    return out;
}

std::string SettingsFile::serialise(const DesktopSettings& s, const json& unknown) {
    // Starts from the unknown keys, so a known key assigned below wins over one of the same name.
    json out = unknown.is_object() ? unknown : json::object();
    out["version"] = kVersion;
    out["masterVolume"] = s.masterVolume;
    out["musicVolume"] = s.musicVolume;
    out["effectsVolume"] = s.effectsVolume;
    out["fullscreen"] = s.fullscreen;
    if (s.window)
        out["window"] = {{"x", s.window->x},
                         {"y", s.window->y},
                         {"width", s.window->width},
                         {"height", s.window->height}};
    else
        out["window"] = nullptr;
    out["vsync"] = s.vsync;
    out["fpsCap"] = s.fpsCap;
    out["msaa"] = s.msaa;
    out["renderScale"] = s.renderScale;
    out["keyBindings"] = s.keyBindings;
    out["pauseOnFocusLoss"] = s.pauseOnFocusLoss;
    out["reducedMotion"] = s.reducedMotion;
    out["firstMatchHintSeen"] = s.firstMatchHintSeen;
    out["language"] = s.language;
    out["palette"] = s.palette;
    out["uiScale"] = s.uiScale;
    return out.dump(2) + "\n";
}

fs::path SettingsFile::pathFor(const fs::path& dataDir) {
    if (!dataDir.empty()) return dataDir / kFileName;
    fs::path config;
    // A relative XDG_CONFIG_HOME is ignored, as the XDG convention asks, and HOME is tried next:
    // HOME=/home/player gives /home/player/.config/crush-derby/settings.json.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/')
        config = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        config = fs::path(home) / ".config";
    else
        config = fs::current_path();
    return config / "crush-derby" / kFileName;
}

SettingsFile& SettingsFile::install(Engine& engine, fs::path file) {
    // The constructor reads the file, so engine.settings() already holds its values when the
    // subsystem is added.
    return *engine.addSubsystem(std::make_unique<SettingsFile>(engine, std::move(file)));
}

SettingsFile::SettingsFile(Engine& engine, fs::path file)
    : m_engine(engine), m_file(std::move(file)) {
    load();
}

void SettingsFile::load() {
    std::error_code ec;
    Parsed parsed;
    // No file, as on a first run, skips all this and leaves the defaults without a warning.
    if (fs::exists(m_file, ec)) {
        std::ifstream in(m_file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // True when the file could not be opened; an empty file gets past this and is refused by
        // parse() as not JSON.
        if (!in) {
            parsed.error = "it cannot be read";
        } else {
            parsed = parse(text.str());
        }
        if (!parsed.error.empty()) {
            fs::path aside = m_file;
            aside += kBadSuffix;
            aside = asidePath(aside);
            // Moved away because the next flush() writes a new file at m_file, which would replace
            // the player's text.
            fs::rename(m_file, aside, ec);
            if (ec)
                logWarning(kTag, "{} cannot be used ({}) nor moved aside ({}); using the defaults",
                           m_file.string(), parsed.error, ec.message());
            else
                logWarning(kTag, "{} cannot be used ({}); kept it as {} and using the defaults",
                           m_file.string(), parsed.error, aside.string());
        }
        for (const std::string& w : parsed.warnings)
            logWarning(kTag, "{}: {}", m_file.string(), w);
    }
    // The parsed settings carry a revision of their own; the engine's is put back so that its
    // count is not reset under readers that remember it.
    const std::uint64_t revision = m_engine.settings().revision;
    m_engine.settings() = parsed.settings;
    m_engine.settings().revision = revision;
    m_unknown = std::move(parsed.unknown);
    m_onFile = m_engine.settings();
    m_run = m_onFile;
    // Readers that cache by revision pick the file's values up; nothing to write yet.
    m_engine.settingsChanged();
    // Taken after settingsChanged(), or the first flush() would rewrite a file that was only read.
    m_writtenRevision = m_engine.settings().revision;
}

void SettingsFile::overrideFullscreen(bool on) {
    // Set in both places so that toWrite() finds them equal until the player changes one. The
    // revision is not touched, so an override alone causes no write.
    m_run.fullscreen = m_engine.settings().fullscreen = on;
    m_fullscreenOverridden = true;
}

void SettingsFile::overrideFpsCap(int cap) {
    m_run.fpsCap = m_engine.settings().fpsCap = cap;
    m_fpsCapOverridden = true;
}

void SettingsFile::overrideMsaa(int samples) {
    m_run.msaa = m_engine.settings().msaa = samples;
    m_msaaOverridden = true;
}

void SettingsFile::overrideRenderScale(int percent) {
    m_run.renderScale = m_engine.settings().renderScale = percent;
    m_renderScaleOverridden = true;
}

void SettingsFile::overrideLanguage(const std::string& language) {
    m_run.language = m_engine.settings().language = language;
    m_languageOverridden = true;
}

void SettingsFile::overridePalette(const std::string& palette) {
    m_run.palette = m_engine.settings().palette = palette;
    m_paletteOverridden = true;
}

void SettingsFile::overrideUiScale(int percent) {
    m_run.uiScale = m_engine.settings().uiScale = percent;
    m_uiScaleOverridden = true;
}

DesktopSettings SettingsFile::toWrite() {
    DesktopSettings out = m_engine.settings();
    // An override the player has moved away from is theirs from then on.
    auto keep = [&](auto DesktopSettings::*field, bool& overridden) {
        if (!overridden) return;
        // With 60 on file and --fps-cap 144, a live value of 144 writes 60. If the player picks
        // 30, 30 is written and the flag drops, so a later return to 144 is written as 144.
        if (out.*field == m_run.*field)
            out.*field = m_onFile.*field;
        else
            overridden = false;
    };
    keep(&DesktopSettings::fullscreen, m_fullscreenOverridden);
    keep(&DesktopSettings::fpsCap, m_fpsCapOverridden);
    keep(&DesktopSettings::msaa, m_msaaOverridden);
    keep(&DesktopSettings::renderScale, m_renderScaleOverridden);
    keep(&DesktopSettings::language, m_languageOverridden);
    keep(&DesktopSettings::palette, m_paletteOverridden);
    keep(&DesktopSettings::uiScale, m_uiScaleOverridden);
    return out;
}

bool SettingsFile::flush() {
    if (m_engine.settings().revision == m_writtenRevision) return true;
    // Marked before the write, so a failed one is logged once and not every frame; the next
    // attempt comes when the revision moves again.
    m_writtenRevision = m_engine.settings().revision;
    const DesktopSettings out = toWrite();
    std::error_code ec;
    fs::create_directories(m_file.parent_path(), ec);
    if (!Storage::writeWholeFile(m_file, serialise(out, m_unknown))) {
        logWarning(kTag, "could not keep the settings in {}; they last until the game closes",
                   m_file.string());
        return false;
    }
    // Only after a successful write, as overridden fields fall back on this copy and it must match
    // the file.
    m_onFile = out;
    return true;
}

}  // namespace engine
