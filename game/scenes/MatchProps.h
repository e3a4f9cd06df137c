#pragma once
// The arena's props: the roaming explosion and the pickups.

#include "engine/core/Scenes.h"

struct ArenaLayout;
class PlayerC;

// One roaming explosion (wired to the end panels and the player's car on `driver`)
// and a spinning coin at every pickup point of the layout.
void addMatchProps(engine::SceneBuilder& b, const ArenaLayout& layout, PlayerC* driver);
