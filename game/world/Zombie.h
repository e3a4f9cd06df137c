#pragma once
// A zombie of the match. Its `dead` event is raised when a car runs it over or it
// leaves the player's range; the spawner, the gold counter and every car listen.

#include "engine/core/Engine.h"
#include "game/match/DeadEvent.h"

class Zombie : public engine::Component {
public:
    static inline DeadEvent dead;
};
