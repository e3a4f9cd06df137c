#pragma once
// The roaming explosion. Some 20 to 69 seconds into the match it moves to a random
// spot within 40 units of the player's car and its animation starts: the blast grows,
// and whatever enters its trigger volume is out of the match. Rivals, buildings and
// zombies simply vanish (no `dead` event, no effect, no reward; a zombie caught this
// way does not go back to the pool). The player's car is disabled (its Carinfo
// records "Caught in the explosion" as its wreck) and, one second later, the revive
// offer or the results panel opens; the car's own death sequence does not run.
//
// The animation ends by sending "des", which removes the explosion; its trigger
// volume is live only early in the animation, so the removal always comes well over
// a second after the last car it can catch, and the hand-off (a routine of this
// object) always runs.
// The names in this file are the game's own (see CONTRIBUTING.md): keep their spelling.

#include "engine/core/Engine.h"

namespace engine {
class Animator;
class Collider;
}  // namespace engine

class bigbang : public engine::Component {
public:
    engine::Handle<engine::GameObject> gameoverview;  // results panel
    engine::Handle<engine::GameObject> rebronview;    // revive offer panel
    engine::Handle<engine::GameObject> player;        // the player's car
    int time = 0;                                     // seconds before it shows; drawn in Start
    engine::Handle<engine::Animator> anim;            // switched off until it shows

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    bool handleMessage(std::string_view message) override;
    void reflect(engine::Fields& f) override;

    // Removes the explosion (the end of its animation).
    void des();

private:
    engine::Routine showbang();
    engine::Routine gameovershow();
};
