#pragma once
// Jitters the match camera's viewport for half a second when something explodes.
// A shake starts when the component is switched on and ends when it switches itself
// off; switching it on while a shake runs neither restarts nor lengthens it. With the
// desktop's reduced motion on, the viewport stays still.
// The names in this file are the game's own (see CONTRIBUTING.md): keep their spelling.

#include "engine/core/Engine.h"

namespace engine {
class Camera;
}

class ShakeCamera : public engine::Component {
public:
    float shakeLevel = 3.0f;     // spread factor of the jitter
    float setShakeTime = 0.5f;   // seconds, one shake
    float shakeFps = 45.0f;      // jitter changes a second
    bool isshakeCamera = false;  // a shake is running
    float fps = 0.0f;            // shakeFps taken when the shake began
    float shakeTime = 0.0f;      // seconds left
    float frameTime = 0.0f;      // seconds since the jitter last changed
    float shakeDelta = 0.005f;   // jitter amplitude, fraction of the screen
    engine::Handle<engine::Camera> selfCamera;

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void reflect(engine::Fields& f) override;
};
