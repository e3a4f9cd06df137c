/*
 * Saves the conditions a run starts under in a replay header and restores them for playback.
 * Restoring has two stages: the seed and SDK knobs go into the options before the engine exists,
 * then the files, date and settings are put in place once it does. Recording ties a recorder to
 * the engine's input; headless playback feeds that input back one step a frame and prints the
 * outcome. The writing and reading sides agree through the header's field names, so a change to
 * one needs the same change to the other.
 */
#include "app/ReplaySession.h"

#include <fmt/format.h>

#include <iostream>

#include "engine/core/Clock.h"
#include "engine/core/CrashReport.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Storage.h"
#include "engine/input/Input.h"
#include "engine/sdk/SdkKnobs.h"
#include "game/diagnostics/DemoMatch.h"
#include "game/diagnostics/FinalState.h"
#include "game/progress/HintRecord.h"
#include "game/progress/Playerinfo.h"

namespace {
// The same step as the headless runner's, so a headless recording is played at the pace it was
// made.
constexpr float kStepSeconds = 1.0f / 60.0f;
// What the game reads from its data folder at start.
const std::string_view kStartFiles[] = {Playerinfo::kSaveFile, HintRecord::kFile};
// Put before a file's name to form its header field, which keeps file names apart from fields such
// as "date" or "settings".
constexpr std::string_view kFilePrefix = "file:";

// applyReplayStart reads these same keys one by one, so a setting added here also needs its line
// there.
engine::Json simulationSettings(const engine::DesktopSettings& s) {
    return {{"pauseOnFocusLoss", s.pauseOnFocusLoss},
            {"reducedMotion", s.reducedMotion},
            {"firstMatchHintSeen", s.firstMatchHintSeen},
            {"keyBindings", s.keyBindings},
            {"language", s.language},
            {"palette", s.palette},
            {"uiScale", s.uiScale}};
}
}  // namespace

const char* replayBuildId() {
    return CRUSH_BUILD_ID;
}

engine::ReplayHeader replayHeader(const AppOptions& options, const engine::Engine& engine) {
    engine::ReplayHeader h;
    h.build = replayBuildId();
    h.seed = options.seed;
    // A script wins over the demo flag, the order in which the headless runner chooses too.
    h.set("mode", !options.script.empty() ? "script" : options.demo ? "demo" : "play");
    h.set("scene", options.scene);
    std::string sdk;
    // One assignment a line, each ended by a newline; applyReplayOptions splits the text at those
    // newlines.
    for (const std::string& a : options.sdkAssignments)
        sdk += a + "\n";
    h.set("sdk", sdk);
    const engine::Date today = engine::Clock::today();
    h.set("date", fmt::format("{:04}-{:02}-{:02}", today.year, today.month, today.day));
    h.set("settings", simulationSettings(engine.settings()).dump());
    // A file that cannot be read gets no field, and playback then leaves that file alone.
    for (std::string_view file : kStartFiles)
        if (auto text = engine::Storage::readFile(file))
            h.set(std::string(kFilePrefix) + std::string(file), *text);
    return h;
}

std::optional<engine::Replay> loadReplay(const std::string& path, std::string& error) {
    std::string why;
    auto replay = engine::readReplay(path, why);
    if (!replay) {
        error = fmt::format("cannot replay {}: {}", path, why);
        return std::nullopt;
    }
    // The format is compared before the build, so a file in another format is reported as that and
    // not as a build mismatch.
    if (replay->header.version != engine::replay::kFormatVersion) {
        error = fmt::format(
            "cannot replay {}: it is in replay format {}, and this build reads format {}", path,
            replay->header.version, engine::replay::kFormatVersion);
        return std::nullopt;
    }
    if (replay->header.build != replayBuildId()) {
        error = fmt::format(
            "cannot replay {}: it was recorded by build {}, and this is build {}; another build "
            "plays the same input differently, so play it with the build that recorded it",
            path, replay->header.build, replayBuildId());
        return std::nullopt;
    }
    // An unclosed recording is still returned, with a warning: the steps it holds can be played.
    if (!replay->closed)
        engine::logWarning("replay",
                           "{} was never closed (the game stopped while recording): "
                           "it plays as far as it goes",
                           path);
    return replay;
}

bool applyReplayOptions(const engine::ReplayHeader& header, AppOptions& options,
                        std::string& error) {
    options.seed = header.seed;
    // Cleared first, so knobs given on this run's command line do not mix with the recorded ones.
    options.sdk = {};
    options.sdkAssignments.clear();
    const std::string sdk = header.field("sdk").value_or("");
    std::size_t at = 0;
    // For "a=1\nb=2\n" the first pass finds the newline at 3, takes "a=1" and moves to 4; the
    // second finds 7, takes "b=2" and moves to 8, the size, which ends the loop. Without a last
    // newline `end` is npos, and substr stops at the end of the text.
    while (at < sdk.size()) {
        const std::size_t end = sdk.find('\n', at);
        const std::string line = sdk.substr(at, end - at);
        at = end == std::string::npos ? sdk.size() : end + 1;
        if (line.empty()) continue;
        if (auto why = engine::SdkKnobs::setAssignment(options.sdk, line)) {
            error = fmt::format("the replay's SDK knob {} does not parse: {}", line, *why);
            // By now the seed and the knobs before this one are already in `options`, so a caller
            // that gets false has a half-changed set.
            return false;
        }
        options.sdkAssignments.push_back(line);
    }
    return true;
}

void applyReplayStart(const engine::ReplayHeader& header, engine::Engine& engine) {
    for (std::string_view file : kStartFiles) {
        const auto text = header.field(std::string(kFilePrefix) + std::string(file));
        if (text && !engine::Storage::writeFile(file, *text))
            engine::logError("replay", "cannot write the recorded {}", file);
    }
    // A missing or unreadable date leaves the clock as it is.
    if (auto date = engine::Clock::parse(header.field("date").value_or("")))
        engine::Clock::setToday(*date);
    // Parsing with exceptions off gives a discarded value for malformed text, which is no object,
    // so the settings stay untouched. A missing field reads as "{}": each setting keeps its
    // present value.
    const engine::Json s =
        engine::Json::parse(header.field("settings").value_or("{}"), nullptr, false);
    if (s.is_object()) {
        engine::DesktopSettings& d = engine.settings();
        d.pauseOnFocusLoss = s.value("pauseOnFocusLoss", d.pauseOnFocusLoss);
        d.reducedMotion = s.value("reducedMotion", d.reducedMotion);
        d.firstMatchHintSeen = s.value("firstMatchHintSeen", d.firstMatchHintSeen);
        // The recorded bindings replace the whole map; they are not merged into the present ones.
        if (s.contains("keyBindings"))
            d.keyBindings = s["keyBindings"].get<std::map<std::string, int>>();
        d.language = s.value("language", d.language);
        d.palette = s.value("palette", d.palette);
        d.uiScale = s.value("uiScale", d.uiScale);
        // Called after the last field is set, so the engine is told once, with the full set in
        // place.
        engine.settingsChanged();
    }
}

std::string lastReplayPath() {
    return (engine::Storage::dataDir() / "replays" / "last.cdr").string();
}

std::unique_ptr<engine::ReplayRecorder> startRecording(const AppOptions& options,
                                                       engine::Engine& engine) {
    engine::Input* input = engine.subsystem<engine::Input>();
    if (!input) return nullptr;
    const std::string path = options.record.empty() ? lastReplayPath() : options.record;
    // The header is built before the recorder listens to the input, so it describes the state
    // ahead of the first recorded event. The caller owns the recorder and closes it when the run
    // ends.
    auto recorder = std::make_unique<engine::ReplayRecorder>(path, replayHeader(options, engine));
    if (!recorder->ok()) return nullptr;
    recorder->listenTo(*input);
    // F9's copies go beside the log (the data folder when there is no log file); a
    // crash keeps a copy beside the recording itself, named with the crash's time.
    const std::filesystem::path log = engine::Log::filePath();
    engine::setBugReportFolder(log.empty() ? engine::Storage::dataDir().string()
                                           : log.parent_path().string());
    engine::keepFileOnCrash(path);
    return recorder;
}

void playReplayMarker(engine::Engine& engine, std::string_view marker) {
    // The scene's name is whatever follows the prefix.
    if (marker.starts_with(engine::kSceneMarker)) {
        engine.loadSceneNow(marker.substr(engine::kSceneMarker.size()));
    } else if (marker == kAutopilotOn || marker == kAutopilotOff) {
        switchAutopilot(marker == kAutopilotOn);
    } else {
        // Playback goes on after a marker it does not know.
        engine::logWarning("replay", "an unknown marker \"{}\" is skipped", marker);
    }
}

void printReplayEnd(std::ostream& out, const engine::ReplayPlayer& player, engine::Engine& engine,
                    bool summary, bool dump) {
    // The summary and the dump come from this one snapshot, so their figures agree. The keys read
    // below must match those finalState() writes.
    const engine::Json state = finalState();
    if (summary) {
        out << "=== Crush Derby replay ===\n";
        out << fmt::format("played {} of {} steps ({:.0f} s of game time){}; scene \"{}\"\n",
                           player.step(), player.steps(), engine.time().time,
                           player.replay().closed ? "" : ", the recording stops early",
                           engine.activeSceneName());
        for (const engine::Json& car : state["cars"])
            out << fmt::format("  {}: level {}, {} experience\n", car["object"].get<std::string>(),
                               car["level"].get<int>(), car["exp"].get<int>());
        out << fmt::format("gold {}, {} this match; kills: {} zombies, {} buildings, {} cars\n",
                           state["gold"].get<int>(), state["goldThisMatch"].get<int>(),
                           state["kills"]["zombies"].get<int>(),
                           state["kills"]["buildings"].get<int>(),
                           state["kills"]["cars"].get<int>());
        out << "saved: " << state["save"].get<std::string>() << "\n";
        out << "analytics events, by kind:\n";
        for (const auto& [prefix, n] : analyticsEventsByKind())
            out << fmt::format("  {:>4}  {}\n", n, prefix);
    }
    if (dump) out << state.dump(2) << "\n";
}

int runReplayHeadless(engine::Engine& engine, engine::Replay replay, const AppOptions& options) {
    engine::Input* input = engine.subsystem<engine::Input>();
    engine::ReplayPlayer player(std::move(replay),
                                [&](std::string_view marker) { playReplayMarker(engine, marker); });
    // `--frames` can end playback before the recording does; a larger number changes nothing, as
    // done() also stops the loop.
    const long limit = options.frames >= 0 ? options.frames : player.steps();
    while (!player.done() && player.step() < limit && !engine.quitRequested()) {
        // The step's input goes in before the frame runs, so the frame that reacts to it is the
        // one it was recorded for.
        player.feedNext(*input);
        engine.runFrame(kStepSeconds);
    }
    printReplayEnd(std::cout, player, engine, true, options.dump);
    return 0;
}
