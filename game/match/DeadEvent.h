#pragma once
// The form of the four static `dead` events (zombies, buildings, cars, pickups):
// (go: the object credited with the kill, may be none; num: the amount; deadgo: the
// object that died). Listeners run at once inside the raise, in subscription order.
// The names in this file are the game's own (see CONTRIBUTING.md): keep their spelling.

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

using DeadEvent = engine::Event<engine::GameObject*, int, engine::GameObject*>;

// The world's three events live here, beside their form, so that the match's listeners
// (the car stats, the gold, the first-match hint) subscribe to them without knowing the
// world's classes. Each class names its own as its static `dead` (`Zombie::dead`,
// `build::dead`, `banshou::dead`); the cars' own is `Carinfo::dead`.
namespace deaths {
inline DeadEvent zombie;    // a zombie run over or blown up
inline DeadEvent building;  // a building brought down
inline DeadEvent pickup;    // a pickup driven through
}  // namespace deaths
