#pragma once
// The headless demo: the game played by the autopilot through the real screens, from
// the splash through the menu into `matches` matches in a row, then a summary a
// person can read. In the menu it draws a card whenever it has 600 gold, takes the
// free upgrade of the day when one is offered for a video, and buys the cheapest
// upgrade it can afford until it can afford none; in the match the Autopilot drives;
// on the revive offer it takes the revive; at the results it takes the tripled
// payout when a video is offered, else the plain one. `scripts/play` runs it where
// there is no display.

#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"

// Plays until `matches` matches are done or `maxFrames` frames of 1/60 s have run
// (-1: a limit of three minutes a match); returns the exit status (0 when it ran).
// Each frame is `step` when given (the window's: false once it is closed), else a
// headless frame.
int runDemoMatch(engine::Engine& engine, std::ostream& out, long maxFrames, int matches = 1,
                 std::function<bool()> step = {});

// The autopilot taking over the player's car (or letting go), between frames. Input
// hears it as a marker, so a replay of the demo switches it at the same step.
inline constexpr std::string_view kAutopilotOn = "autopilot on";
inline constexpr std::string_view kAutopilotOff = "autopilot off";
void switchAutopilot(bool on);

// The analytics events in the data folder's log, counted by kind (the name up to its
// first number).
std::map<std::string, int> analyticsEventsByKind();
