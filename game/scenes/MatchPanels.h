#pragma once
// The panels that end a match (results "gameover" and revive "rebornview"), the
// match's settings panel "setup" and the gear button that opens it.

#include "engine/core/Scenes.h"

class PlayerC;

// Builds the panels on the match canvas and hands the two end panels to the car.
void addEndPanels(engine::SceneBuilder& b, engine::GameObject* canvas, PlayerC* driver);
// Wires the panels to the rest of the match (every car, the zombies, the rivals, the
// countdown); call once the whole scene is built.
void wireEndPanels(engine::SceneBuilder& b, PlayerC* driver);

struct MatchPanelSettings {
    static constexpr int kRows = 8;  // one ranking row a car of the match
};
