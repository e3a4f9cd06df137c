#pragma once
// The windowed face of the game: an SDL window with the OpenGL renderer, audio and
// real input devices, running the same engine frame as the headless runner.

#include <optional>

#include "app/AppOptions.h"
#include "engine/core/Engine.h"
#include "engine/input/ReplayFormat.h"

// Runs until the window closes (or --frames, or the script ends). Returns the exit
// status; 2 when no display could be opened.
// With a replay the window plays it back (the player's own input ignored; Space
// pauses, '.' runs one step, '[' and ']' halve and double the speed) and ends with it;
// without one it records the run (--record, else replays/last.cdr), and F9 keeps the
// recording so far beside the log for a bug report.
int runWindowed(engine::Engine& engine, const AppOptions& options,
                std::optional<engine::Replay> replay = std::nullopt);
