#pragma once
// Keeps a UI element at the screen point of a world object (the experience ring
// round its car). After every frame's updates, like the car labels, so it moves with
// the camera; while the object is behind the camera the element stays put and its
// picture (a Graphic on the same object) is hidden.

#include "engine/core/Engine.h"

class FollowOnScreen : public engine::Component {
public:
    engine::Handle<engine::GameObject> target;
    engine::Vec3 worldOffset{0.0f};  // added to the target's position

    void LateUpdate() override;
    void reflect(engine::Fields& f) override {
        f.add("target", target).add("worldOffset", worldOffset);
    }
};
