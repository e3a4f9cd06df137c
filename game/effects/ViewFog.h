#pragma once
// Keeps the distance haze behind the action: the camera climbs with every level of
// the player's car, so the fog starts a little beyond the car and thickens toward the
// far streets, however high the camera has gone.

#include "engine/core/Engine.h"

class ViewFog : public engine::Component {
public:
    engine::Handle<engine::GameObject> target;  // the player's car
    float clearBeyond = 25.0f;                  // world units past the car before the haze begins
    float depth = 150.0f;  // world units from the start of the haze to full haze

    void LateUpdate() override;
    void reflect(engine::Fields& f) override {
        f.add("target", target).add("clearBeyond", clearBeyond).add("depth", depth);
    }
};
