#pragma once
// The form of the four static `dead` events (zombies, buildings, cars, pickups):
// (go: the object credited with the kill, may be none; num: the amount; deadgo: the
// object that died). Listeners run at once inside the raise, in subscription order.
// The names in this file are the game's own (see CONTRIBUTING.md): keep their spelling.

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

using DeadEvent = engine::Event<engine::GameObject*, int, engine::GameObject*>;
