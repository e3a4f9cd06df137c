#pragma once
// The windowed face of the game: an SDL window with the OpenGL renderer, audio and
// real input devices, running the same engine frame as the headless runner.

#include "app/AppOptions.h"
#include "engine/core/Engine.h"

// Runs until the window closes (or --frames, or the script ends). Returns the exit
// status; 2 when no display could be opened.
int runWindowed(engine::Engine& engine, const AppOptions& options);
