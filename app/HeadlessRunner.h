#pragma once
// The headless face: no window, no GL, no sound card. Frames are exactly 1/60 s, so
// the same binary, seed, script and data folder give the same run, frame for frame.

#include "app/AppOptions.h"
#include "engine/core/Engine.h"

int runHeadless(engine::Engine& engine, const AppOptions& options);
