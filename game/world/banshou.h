#pragma once
// A pickup of the match. It spins in place (2 degrees a frame about its own z axis;
// a frame is a step of 1/60 s of unscaled time, engine/core/FrameSteps.h)
// until a car drives through it; then it announces the pickup through `dead` with
// the collecting car and an amount of 100, and disappears. The listeners turn the
// amount into gold and earnings for the player's car and experience for the car
// that collected it. Zombies and anything else pass through it.
// The names in this file are the game's own (see CONTRIBUTING.md): keep their spelling.

#include "engine/core/Engine.h"
#include "engine/core/Roster.h"
#include "game/match/DeadEvent.h"

namespace engine {
class Collider;
}

class banshou : public engine::Component {
public:
    // Shared by every pickup: (the collecting car, 100, the pickup).
    static inline DeadEvent& dead = deaths::pickup;

    static constexpr int kAmount = 100;
    static constexpr float kSpinPerFrame = 2.0f;  // degrees

    // Every woken pickup, until it is taken.
    static inline engine::Roster<banshou> roster;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    bool m_taken = false;
};
