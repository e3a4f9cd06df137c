// crush-derby: the game, windowed or headless.

#include <CLI/CLI.hpp>

#include <stdlib.h>

#include <filesystem>
#include <iostream>
#include <map>
#include <optional>

#include "app/AppOptions.h"
#include "app/HeadlessRunner.h"
#include "app/NumberOptions.h"
#include "app/ReplaySession.h"
#include "app/ScriptCommands.h"
#include "app/ScriptSyntax.h"
#include "app/SdkOption.h"
#include "app/WindowedRunner.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/CrashReport.h"
#include "engine/core/Engine.h"
#include "engine/core/Language.h"
#include "engine/core/Log.h"
#include "engine/core/Scenes.h"
#include "engine/core/SettingsFile.h"
#include "engine/core/Storage.h"
#include "engine/sdk/SdkSystem.h"
#include "engine/setup/Subsystems.h"
#include "engine/ui/UiSystem.h"
#include "game/GameContent.h"
#include "game/SceneNames.h"
#include "game/bake/BakedArenaMesh.h"

namespace {

// The splash scene starts the game when no --scene is given (the match itself in a
// build without the menus).
constexpr const char* kStartScenes[] = {names::kSplashScene, names::kMatchScene};

// Exit statuses beyond 0 (normal end), 1 (a script failed) and 2 (no window). The
// data folder's status is also that of a folder that cannot be locked.
constexpr int kNoFont = 2;  // like no display: this machine cannot show the game
constexpr int kDataDirInUse = 3;
constexpr int kUsageError = 64;  // as sysexits.h has it

// The ranges of the number options beyond those the script runner shares (frames,
// seeds): demo runs of up to 100000 matches, a frame cap above any display's rate,
// and the largest window side GL drivers commonly allow.
constexpr int kMaxMatches = 100000;
constexpr int kMaxFpsCap = 1000;
constexpr int kMaxWindowSide = 16384;

bool applyLogLevel(const std::string& level) {
    using engine::Log;
    using engine::LogType;
    if (level == "log") {
        Log::setStderrLevel(LogType::Log);
    } else if (level == "warning") {
        Log::setStderrLevel(LogType::Warning);
    } else if (level == "error") {
        Log::setStderrLevel(LogType::Error);
    } else if (level == "none") {
        Log::setStderrEnabled(false);
    } else {
        return false;
    }
    return true;
}

// A folder made for one run under the temporary folder ("<prefix>XXXXXX"), removed
// with all it holds when the run ends unless it is to be kept. Empty when it could not
// be made.
class ScratchFolder {
public:
    ScratchFolder(const char* prefix, bool keep) : m_keep(keep) {
        std::string dir = (std::filesystem::temp_directory_path() / prefix).string() + "XXXXXX";
        if (::mkdtemp(dir.data())) m_path = dir;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        if (!m_keep && !m_path.empty()) std::filesystem::remove_all(m_path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
    bool m_keep;
};

}  // namespace

int main(int argc, char** argv) {
    AppOptions options;
    CLI::App cli{
        "Crush Derby: a 3D arcade car game. Steer with the mouse, touch, arrow keys or a gamepad."};
    cli.add_flag("--headless", options.headless, "run without a window, frames of exactly 1/60 s");
    cli.add_flag("--demo", options.demo,
                 "headless: the autopilot plays through the menus and a match, then prints a "
                 "summary");
    addWholeOption(cli, "--matches", options.matches, 1, kMaxMatches,
                   "demo: play this many matches in a row through the menus");
    cli.add_option("--scene", options.scene, "start scene (default: the splash)")
        ->type_name("NAME");
    addWholeOption(cli, "--frames", options.frames, 0, script::kMaxFrames,
                   "stop after this many frames");
    addSeedOption(cli, "--seed", options.seed, "seed of the random generator");
    cli.add_option("--data-dir", options.dataDir,
                   "folder for the save file (default: the per-user folder; for --demo a scratch "
                   "folder)")
        ->type_name("DIR")
        ->check(CLI::Validator(
            [](const std::string& dir) {
                // An empty name would quietly mean the player's own folder.
                return dir.empty() ? std::string(
                                         "--data-dir needs a folder name; leave the "
                                         "option out for the per-user folder")
                                   : std::string();
            },
            ""));
    cli.add_option("--script", options.script, "run an automation script (see README)")
        ->check(CLI::ExistingFile);
    cli.add_option("--log-level", options.logLevel, "log, warning, error or none")
        ->check(CLI::IsMember({"log", "warning", "error", "none"}));
    cli.add_option("--screenshot", options.screenshot,
                   "windowed: write a PNG after --frames frames and exit")
        ->needs("--frames")
        ->type_name("FILE.png");
    addWholeOption(cli, "--fps-cap", options.fpsCap, 0, kMaxFpsCap,
                   "windowed, this run: cap the frame rate (default: the settings', at first "
                   "the display's refresh rate where there is no vsync; 0: no cap)");
    addWholeOption(cli, "--width", options.width, 1, kMaxWindowSide,
                   "window width in pixels, this run (default: as last left, at first 540 "
                   "fitted to the display)");
    addWholeOption(cli, "--height", options.height, 1, kMaxWindowSide,
                   "window height in pixels, this run (default: as last left, at first 960 "
                   "fitted to the display)");
    cli.add_flag("--fullscreen", options.fullscreen, "start in fullscreen, this run");

    // Speed: anti-aliasing and the frame profile.
    cli.add_option("--msaa", options.msaa,
                   "windowed, this run: anti-aliasing samples, 0, 2 or 4 (default: the "
                   "settings', at first none on a software renderer, else 4)")
        ->check(CLI::IsMember({0, 2, 4}));
    cli.add_option("--render-scale", options.renderScale,
                   "windowed, this run: the 3D scene's resolution in percent of each side, "
                   "auto, 50, 75 or 100; below 100 it is drawn smaller and stretched, the "
                   "text always at full resolution (default: the settings', at first auto)")
        ->transform(CLI::CheckedTransformer(
            std::map<std::string, int>{{"auto", -1}, {"50", 50}, {"75", 75}, {"100", 100}}))
        ->type_name("auto|50|75|100");
    cli.add_option("--profile-out", options.profileOut,
                   "write the frame profile, one CSV row a frame")
        ->type_name("FILE.csv");
    cli.add_flag("--profile-overlay", options.profileOverlay,
                 "windowed: show the frame profile (F3) at once");
    cli.add_flag("--debug-draw", options.debugDraw,
                 "windowed: show the debug view (F2: colliders, walkable mesh, paths) at once");
    cli.add_flag("--keys-page", options.keysPage,
                 "open the key-binding page over the first screen that has a canvas");
    // The interface: language, the rival cues' colours, the size of texts and buttons.
    cli.add_option("--lang", options.language,
                   "interface language: en, es or de (default: the environment's)")
        ->check(CLI::IsMember({"en", "es", "de"}));
    cli.add_option("--palette", options.palette,
                   "rival colours: standard (red / green) or blue-orange (colour-blind safe)")
        ->check(CLI::IsMember({"standard", "blue-orange"}));
    cli.add_option("--ui-scale", options.uiScale, "size of the menus' and HUD's texts, percent")
        ->check(CLI::IsMember({100, 125, 150}))
        ->type_name("100|125|150");
    addSdkOption(cli, options.sdk, &options.sdkAssignments);
    // Hidden (no group): the crash report's tests crash a run on purpose.
    cli.add_option("--crash-for-test", options.crashForTest)
        ->check(CLI::IsMember({"segv", "abort", "fpe"}))
        ->group("");
    // Replays: the input that reached the game, step by step.
    cli.add_option("--record", options.record,
                   "record the run's input to this replay file (the window always records to "
                   "replays/last.cdr in the data folder)")
        ->type_name("FILE.cdr");
    cli.add_option("--replay", options.replay,
                   "play back a replay file (headless or in the window, where Space pauses, "
                   "'.' steps, '[' and ']' halve and double the speed)")
        ->type_name("FILE.cdr")
        ->excludes("--script")
        ->excludes("--demo")
        ->excludes("--scene");
    cli.add_flag("--dump", options.dump, "print the final state as JSON when the run ends");
    cli.add_flag("--windowed", options.windowedDemo, "with --demo: play the demo in the window");
    cli.set_version_flag("--version", "crush-derby " CRUSH_DERBY_VERSION);
    cli.footer("\n" + script::commandHelp());

    // A command-line mistake is a usage error (64) with CLI11's message; --help and
    // --version end the run with 0.
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e) == 0 ? 0 : kUsageError;
    }

    applyLogLevel(options.logLevel);
    // A replay is checked before anything is touched: one from another build or format,
    // or a damaged one, stops here.
    std::optional<engine::Replay> replay;
    if (!options.replay.empty()) {
        std::string error;
        replay = loadReplay(options.replay, error);
        if (replay && !applyReplayOptions(replay->header, options, error)) replay.reset();
        if (!replay) {
            std::cerr << "crush-derby: " << error << "\n";
            return 1;
        }
    }
    // Given no folder, a replay writes its recorded save into a folder of its own, and
    // the demo, whose autopilot spends gold, draws cards and buys upgrades, plays on one
    // (and one seed gives one run wherever it is played): never over the player's save.
    // A headless demo's folder goes when the run ends; a replay's and a windowed demo's
    // stay, holding the run's recording and any copy F9 kept. Declared before the
    // engine, so it outlives it.
    std::optional<ScratchFolder> ownFolder;
    if ((replay || options.demo) && options.dataDir.empty()) {
        const char* run = replay ? "replay" : "demo";
        const bool keep = replay || options.windowedDemo;
        ownFolder.emplace(replay ? "crush-replay-" : "crush-demo-", keep);
        if (ownFolder->path().empty()) {
            std::cerr << "crush-derby: cannot make a folder for the " << run << "'s save under "
                      << std::filesystem::temp_directory_path().string() << "\n";
            return 1;
        }
        options.dataDir = ownFolder->path();
        if (!replay && keep)
            engine::logInfo("demo", "playing on a folder of its own, kept after the run: {}",
                            options.dataDir);
    }
    if (options.demo && !options.windowedDemo) options.headless = true;
    // Headless has no sound device: its mixer moves voices on by the clips' declared
    // lengths, so no sound is made unless something reads its samples.
    if (options.headless) engine::ClipLibrary::setBackgroundSynthesis(false);
    // A headless run on a folder of its own (tests, the demo, scripts, replays) saves
    // scratch: its writes stay whole-or-nothing but do not wait for the disk, which on
    // a busy machine only adds wall time. The player's own folder keeps every save
    // flushed.
    if (options.headless && !options.dataDir.empty()) engine::Storage::setFlushToDisk(false);

    engine::Engine::Options engineOptions;
    engineOptions.seed = options.seed;
    // Windowed runs too: a background load switches in on a fixed step, so a recorded
    // run replays the same.
    engineOptions.deterministic = true;
    engineOptions.dataDir = options.dataDir;  // empty: the per-user folder
    engineOptions.appName = options.appName;
    engine::Engine engine(engineOptions);
    // The run's folder is locked before anything is wired in that could touch it.
    // One copy of the game per data folder, or two copies would tear each other's saves.
    // A folder that cannot be locked is refused too: running unlocked would let a
    // second copy in.
    std::string lockError;
    switch (engine::Storage::lockDataDir(&lockError)) {
        case engine::Storage::LockResult::Locked:
            break;
        case engine::Storage::LockResult::InUse:
            std::cerr
                << "crush-derby: the data folder " << engine::Storage::dataDir().string()
                << " is in use by another copy of the game; close it or pass another --data-dir\n";
            return kDataDirInUse;
        case engine::Storage::LockResult::Failed:
            std::cerr << "crush-derby: cannot lock the data folder "
                      << engine::Storage::dataDir().string() << " (" << lockError
                      << "), so another copy of the game could use it too; make it a folder you "
                         "can read and write, or pass another --data-dir\n";
            return kDataDirInUse;
    }
    // The log file and the crash report, now that the folder is this copy's alone: a
    // second copy must not roll the first one's log.
    const std::filesystem::path logFolder = options.dataDir.empty()
                                                ? engine::Log::defaultFolder()
                                                : std::filesystem::path(options.dataDir);
    engine::Log::openFile(logFolder);
    engine::installCrashReport(logFolder / engine::Log::kFileName);
    engine::crashForTest(options.crashForTest);

    registerGameContent();
    registerBakedArenaMesh();
    if (options.scene.empty() && options.script.empty() && !replay) {
        for (const char* name : kStartScenes) {
            if (engine::SceneRegistry::findScene(name)) {
                options.scene = name;
                break;
            }
        }
    }

    const engine::Subsystems installed =
        options.headless ? engine::installHeadless(engine) : engine::installWindowed(engine);
    installed.sdk->knobs() = options.sdk;
    // The player's desktop settings, then what this run's command line says instead.
    engine::SettingsFile& settings =
        engine::SettingsFile::install(engine, engine::SettingsFile::pathFor(options.dataDir));
    if (cli.count("--fullscreen")) settings.overrideFullscreen(options.fullscreen);
    if (cli.count("--fps-cap")) settings.overrideFpsCap(options.fpsCap);
    if (cli.count("--msaa")) settings.overrideMsaa(options.msaa);
    if (cli.count("--render-scale")) settings.overrideRenderScale(options.renderScale);
    options.sizeGiven = cli.count("--width") || cli.count("--height");
    if (!options.language.empty()) settings.overrideLanguage(options.language);
    if (!options.palette.empty()) settings.overridePalette(options.palette);
    if (options.uiScale != 0) settings.overrideUiScale(options.uiScale);
    // The player's own run speaks the environment's language when none is chosen.
    engine::language::followEnvironment(true);
    // A window with no text in it is no game; checked before the window opens, so the
    // reason is this one even on a machine that has no display either. (Headless runs
    // never lay text out.)
    if (!options.headless && installed.ui && !installed.ui->fonts().usable()) {
        std::cerr << "crush-derby: no usable font: the system's font configuration offers "
                     "neither DejaVu Sans nor any sans-serif face with outlines; install "
                     "fonts-dejavu-core (or check FONTCONFIG_FILE)\n";
        return kNoFont;
    }
    if (replay) {
        applyReplayStart(replay->header, engine);
        if (options.headless) return runReplayHeadless(engine, std::move(*replay), options);
        return runWindowed(engine, options, std::move(replay));
    }
    return options.headless ? runHeadless(engine, options) : runWindowed(engine, options);
}
