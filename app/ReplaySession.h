#pragma once
// Replays at the app's level: what a recording's header holds (the seed, the date,
// the files the game reads at start, the SDK knobs, the settings that reach the
// simulation, the start scene), checking a replay against this build, and playing
// one back headless.

#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "app/AppOptions.h"
#include "engine/core/Engine.h"
#include "engine/input/ReplayFormat.h"
#include "engine/input/ReplayPlayer.h"
#include "engine/input/ReplayRecorder.h"

// This build's id: replays from another build would drift, so they are refused.
const char* replayBuildId();

// The header for a run about to start with these options on this engine (its data
// folder chosen and locked).
engine::ReplayHeader replayHeader(const AppOptions& options, const engine::Engine& engine);

// Reads `path` and checks it was made by this build in this format; nothing, with the
// message to print, when not.
std::optional<engine::Replay> loadReplay(const std::string& path, std::string& error);

// Before the engine is made: the options the recorded run had (seed, SDK knobs).
// False, with the message, when the header's knobs do not parse.
bool applyReplayOptions(const engine::ReplayHeader& header, AppOptions& options,
                        std::string& error);
// Once the engine is made and its data folder locked: the files, date and settings.
void applyReplayStart(const engine::ReplayHeader& header, engine::Engine& engine);

// Starts recording to `path` (the data folder's replays/last.cdr when empty) and
// listens to the engine's input; nullptr when the file cannot be made (logged).
std::unique_ptr<engine::ReplayRecorder> startRecording(const AppOptions& options,
                                                       engine::Engine& engine);
// The data folder's replays/last.cdr.
std::string lastReplayPath();

// Plays a replay's markers: scenes loaded between frames, the demo's autopilot.
void playReplayMarker(engine::Engine& engine, std::string_view marker);

// After a replay ran: a summary in the demo's manner, then (with `dump`) the final
// state as JSON.
void printReplayEnd(std::ostream& out, const engine::ReplayPlayer& player, engine::Engine& engine,
                    bool summary, bool dump);

// `--headless --replay FILE`: every recorded step, then printReplayEnd.
int runReplayHeadless(engine::Engine& engine, engine::Replay replay, const AppOptions& options);
