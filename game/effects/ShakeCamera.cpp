#include "game/effects/ShakeCamera.h"

#include "engine/render/Camera.h"

void ShakeCamera::OnEnable() {
    isshakeCamera = true;
    selfCamera = getComponent<engine::Camera>();
    frameTime = 0.03f;  // more than one jitter period, so the jitter starts at once
    shakeDelta = 0.005f;
    fps = shakeFps;
    shakeTime = setShakeTime;
}

void ShakeCamera::Update() {
    if (!isshakeCamera || shakeTime <= 0.0f) return;
    const float dt = engine::time().deltaTime;
    shakeTime -= dt;
    if (shakeTime <= 0.0f) {
        // A frame longer than what was left ends the shake without a last jitter.
        setEnabled(false);
        return;
    }
    frameTime += dt;
    if (static_cast<double>(frameTime) > 1.0 / static_cast<double>(fps)) {
        frameTime = 0.0f;
        const float r1 = engine::random().value();
        const float r2 = engine::random().value();
        // With reduced motion the shake runs its course unseen: the same draws of the
        // generator, so the rest of the match plays out just as it would.
        const bool still = engine::Engine::current().settings().reducedMotion;
        if (engine::Camera* cam = selfCamera.get())
            cam->rect = still ? engine::Vec4(0.0f, 0.0f, 1.0f, 1.0f)
                              : engine::Vec4(shakeDelta * (shakeLevel * r1 - 1.0f),
                                             shakeDelta * (shakeLevel * r2 - 1.0f), 1.0f, 1.0f);
    }
}

void ShakeCamera::OnDisable() {
    if (engine::Camera* cam = selfCamera.get()) cam->rect = {0.0f, 0.0f, 1.0f, 1.0f};
    isshakeCamera = false;
}

void ShakeCamera::reflect(engine::Fields& f) {
    f.add("shakeLevel", shakeLevel).add("setShakeTime", setShakeTime).add("shakeFps", shakeFps);
    f.add("isshakeCamera", isshakeCamera).add("fps", fps).add("shakeTime", shakeTime);
    f.add("frameTime", frameTime).add("shakeDelta", shakeDelta).add("selfCamera", selfCamera);
}
