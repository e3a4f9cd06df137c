#pragma once
// The headless demo: a match of "SA_Demo" driven by the autopilot, then a summary a
// person can read. `scripts/play` runs it where there is no display.

#include <iosfwd>

#include "engine/core/Engine.h"

// Plays until the match ends or `maxFrames` frames of 1/60 s have run; returns the
// exit status (0 when the match ran).
int runDemoMatch(engine::Engine& engine, std::ostream& out, long maxFrames);
