#pragma once
// A destructible building of the match. Its `dead` event is listened to by the cars
// and the gold counter; nothing in the game raises it.

#include "engine/core/Engine.h"
#include "game/match/DeadEvent.h"

class build : public engine::Component {
public:
    static inline DeadEvent dead;
};
