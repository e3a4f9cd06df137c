#pragma once
// The state a run ends in, as JSON, for telling two runs apart (a replay against its
// recording): every car's level, experience and position, the player's gold and
// kills, the save line, and the steps of game time.

#include "engine/core/Reflection.h"

engine::Json finalState();
