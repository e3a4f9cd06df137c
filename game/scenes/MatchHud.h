#pragma once
// The match HUD: the countdown, the leader's crown, a floating label over every car
// and an off-screen marker for every rival.

#include "engine/core/Scenes.h"

class PlayerC;

// The match length, seconds.
inline constexpr int kMatchSeconds = 120;

// Adds the HUD canvas (drawn under "Canvas", so the end panels cover it), the crown
// and the car tags. `driver` carries the results panel the countdown opens.
void addMatchHud(engine::SceneBuilder& b, PlayerC* driver);

// Registers the label and marker templates ("cartag", "carsign").
void registerMatchHudTemplates();
