/*
 * Start launches the flight and a routine that stops the sparkles part way; the two run side by
 * side.
 */
#include "game/effects/souleff.h"

#include "engine/render/ParticleSystem.h"
#include "engine/sdk/Tween.h"

void souleff::Start() {
    const engine::Vec3 local = transform().localPosition();
    // The x difference on x, the y difference on z.
    const engine::Vec3 v =
        engine::Vec3(kTarget.x - local.x, 0.0f, kTarget.y - local.y) * kWorldPerCanvasUnit;
    // The move is relative and worked out once: from local (0, 0) it is (-2.496, 0, 4.42).
    engine::Tween::moveBy(gameObject(), v, kFlightSeconds);
    startRoutine(stopSparks());
}

engine::Routine souleff::stopSparks() {
    co_await engine::WaitForSeconds{kSparkSeconds};
    if (auto* sparks = getComponent<engine::ParticleSystem>()) sparks->stop();
}
