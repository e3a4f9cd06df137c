#pragma once
// The match HUD: the countdown, the leader's crown, a floating label over every car
// and an off-screen marker for every rival.

#include <algorithm>

#include "engine/core/Scenes.h"

class PlayerC;

// The match length, seconds.
inline constexpr int kMatchSeconds = 120;

// Reference pixels down from the top edge that the HUD's top row takes: the gold
// counter and the clock, the experience bar under them and the settings gear under
// the gold. The rivals' off-screen markers keep out of it.
inline constexpr float kHudTopStrip = 260.0f;

// The top row grows with the player's text size (uibuild::grow), as far as the gold
// counter and the clock have room side by side. Positions are from the top left or
// top right corner, reference px, for the row's growth `k`: the same as built at 1.
struct HudRow {
    float k = 1.0f;
    float rowY() const { return -(42 + 48 * k); }     // the gold counter's and clock's centre
    float goldX() const { return 40 + 190 * k; }      // from the left edge
    float clockX() const { return -(30 + 140 * k); }  // from the right edge
    float gearX() const { return 35 + 55 * k; }       // under the gold
    float gearY() const { return -(42 + 96 * k + 7 + 55 * k); }
    float gearRight() const { return gearX() + 55 * k; }
    float expBarY() const { return -(42 + 96 * k + 52); }
    // The experience bar, centred, keeps 15 px clear of the gear.
    float expBarWidth() const { return std::min(760.0f, 1080 - 2 * (gearRight() + 15)); }
    // The strip the off-screen markers keep out of.
    float topStrip() const { return kHudTopStrip + (42 + 96 * k + 7 + 110 * k) - 255; }
};
HudRow hudRow();

// Adds the HUD canvas (drawn under "Canvas", so the end panels cover it), the crown
// and the car tags. `driver` carries the results panel the countdown opens; the
// off-screen markers keep above `hint` (the first match's hint panel) while it shows.
void addMatchHud(engine::SceneBuilder& b, PlayerC* driver, engine::GameObject* hint = nullptr);

// Registers the label and marker templates ("cartag", "carsign").
void registerMatchHudTemplates();
