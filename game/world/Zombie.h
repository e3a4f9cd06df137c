#pragma once
// A zombie of the match: walks straight ahead at 3 units a second and dies under a
// car's wheels. Zombies are never created during a match: they live as a fixed pool
// under the spawner object "game" (CreateZombie), which shows, places and hides them.
//
// Its `dead` event is raised in two cases, after the zombie has hidden itself:
//  - a car ran it over: (the car, an amount of 1 to 3 plus earning / 100, the zombie);
//  - it ended up more than 70 units from the player's car: (none, 0, the zombie).
// The spawner, the gold counter and every car listen.
//
// The object carries a trigger collider (moved by the transform; the physics reports
// a car entering it) and a navigation agent that is on while the zombie is out but is
// never given a destination.
// The names in this file are the game's own (see CONTRIBUTING.md): keep their spelling.

#include <vector>

#include "engine/core/Engine.h"
#include "game/match/DeadEvent.h"

namespace engine {
class Collider;
namespace ui {
class Canvas;
}
}  // namespace engine

class Zombie : public engine::Component {
    // What Update reads every frame comes first, on the component's own first lines
    // with the engine's per-frame flags: a crowd's walk reads no more of it.
    engine::Handle<engine::GameObject> m_model;  // the child "model", swayed while walking
    float m_swayPhase = 0.0f;  // seconds; sets the walk sway of the model apart per zombie

public:
    engine::Handle<engine::GameObject> player;  // the player's car, "player"
    // The three blood decals, "SA_Prop_Bloodstain_18", "_19" and "_20" in this order.
    std::vector<engine::Template> bloodslist;
    // Raised when a zombie dies or leaves the player's range. One event for all.
    static inline DeadEvent& dead = deaths::zombie;
    engine::Template soulprb;                       // "soul"
    engine::Handle<engine::ui::Canvas> soulcanvas;  // the canvas of "soulcanvas"

    static constexpr float kWalkSpeed = 3.0f;       // world units a second
    static constexpr float kLeaveDistance = 70.0f;  // from the player's car; exactly 70 stays
    static constexpr float kBloodSeconds = 2.0f;    // a decal is removed this long after the kill

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

    // The amount a kill is worth: the integer part of earning × 0.01 + r, in 32-bit
    // floating point, for a roll r of 1 to 3.
    static int killAmount(int earning, int roll);

    void reflect(engine::Fields& f) override;

private:
    void showSoul();
};
