#pragma once
// The soul that flies off a run-over zombie: from the canvas point where the zombie
// died it flies toward the gold counter at the top left (canvas point (-480, 850))
// for a second, and its sparkles stop 0.4 seconds in, the ones already out fading
// as they go.
//
// The move is made in world units: the soul layer ("soulcanvas") is placed so that
// a canvas unit is 0.0052 world units and canvas up is world +z, which is what the
// flight's vector assumes.

#include "engine/core/Engine.h"

class souleff : public engine::Component {
public:
    static constexpr engine::Vec2 kTarget{-480.0f, 850.0f};  // canvas units
    static constexpr float kWorldPerCanvasUnit = 0.0052f;
    static constexpr float kFlightSeconds = 1.0f;
    static constexpr float kSparkSeconds = 0.4f;

    void Start() override;

private:
    engine::Routine stopSparks();
};
