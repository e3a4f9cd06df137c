#pragma once
// The headless demo: the game played by the autopilot through the real screens, from
// the splash through the menu into `matches` matches in a row, then a summary a
// person can read. In the menu it draws a card whenever it has 600 gold, takes the
// free upgrade of the day when one is offered for a video, and buys the cheapest
// upgrade it can afford until it can afford none; in the match the Autopilot drives;
// on the revive offer it takes the revive; at the results it takes the tripled
// payout when a video is offered, else the plain one. `scripts/play` runs it where
// there is no display.

#include <iosfwd>

#include "engine/core/Engine.h"

// Plays until `matches` matches are done or `maxFrames` frames of 1/60 s have run
// (-1: a limit of three minutes a match); returns the exit status (0 when it ran).
int runDemoMatch(engine::Engine& engine, std::ostream& out, long maxFrames, int matches = 1);
