#pragma once
// The camera rig's follow behaviour: after every frame's updates the rig moves toward
// the followed car plus the offset it had when it started, each world axis smoothed
// on its own; a frozen axis keeps the rig's own coordinate for the whole match.
// The names in this file are the game's own (see CONTRIBUTING.md): keep their spelling.

#include "engine/core/Engine.h"

class FixedFollowCamera : public engine::Component {
public:
    engine::Handle<engine::GameObject> target;  // the player's car
    bool freazeX = false;
    bool freazeY = false;
    bool freazeZ = false;
    float smoothTime = 0.3f;  // seconds, every axis
    float xVelocity = 0.0f;
    float yVelocity = 0.0f;
    float zVelocity = 0.0f;
    engine::Vec3 offset{0.0f};       // rig minus target, taken once
    engine::Vec3 oldPosition{0.0f};  // worked out this frame
    engine::Vec3 startPosition{0.0f};

    void Start() override;
    void LateUpdate() override;
    // Puts the rig back where it began. Nothing in the game calls it; it is there for
    // scene events and debugging.
    void ResetPosition();

    void reflect(engine::Fields& f) override;
};
