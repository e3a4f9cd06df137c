#pragma once
// The match HUD: the countdown, the leader's crown, a floating label over every car
// and an off-screen marker for every rival.

#include "engine/core/Scenes.h"

class PlayerC;

// The match length, seconds.
inline constexpr int kMatchSeconds = 120;

// Reference pixels down from the top edge that the HUD's top row takes: the gold
// counter and the clock, the experience bar under them and the settings gear under
// the gold. The rivals' off-screen markers keep out of it.
inline constexpr float kHudTopStrip = 260.0f;

// Adds the HUD canvas (drawn under "Canvas", so the end panels cover it), the crown
// and the car tags. `driver` carries the results panel the countdown opens.
void addMatchHud(engine::SceneBuilder& b, PlayerC* driver);

// Registers the label and marker templates ("cartag", "carsign").
void registerMatchHudTemplates();
