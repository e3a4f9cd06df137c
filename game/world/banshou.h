#pragma once
// A pickup of the match: a car that drives through it is paid 100 through `dead`.

#include "engine/core/Engine.h"
#include "game/match/DeadEvent.h"

class banshou : public engine::Component {
public:
    static inline DeadEvent dead;
};
