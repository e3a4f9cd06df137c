/*
 * Moves the rig after its target at a distance measured once at the start. The three velocities
 * persist between frames because the smoothing of each axis continues from them.
 */
#include "game/match/FixedFollowCamera.h"

#include <limits>

using engine::Vec3;

void FixedFollowCamera::Start() {
    startPosition = transform().position();
    // Measured only here: a target assigned later is followed with whatever offset is already
    // held.
    if (engine::GameObject* t = target.get()) offset = startPosition - t->transform().position();
}

void FixedFollowCamera::LateUpdate() {
    engine::GameObject* t = target.get();
    if (!t) return;
    const Vec3 rig = transform().position();
    const Vec3 goal = t->transform().position() + offset;
    const float dt = engine::time().deltaTime;
    constexpr float kNoSpeedLimit = std::numeric_limits<float>::infinity();
    // Starting from the rig's present place lets a frozen axis be written back unchanged, since
    // setPosition below takes all three coordinates.
    oldPosition = rig;
    if (!freazeX)
        oldPosition.x = engine::smoothDamp(rig.x, goal.x, xVelocity, smoothTime, kNoSpeedLimit, dt);
    if (!freazeY)
        oldPosition.y = engine::smoothDamp(rig.y, goal.y, yVelocity, smoothTime, kNoSpeedLimit, dt);
    if (!freazeZ)
        oldPosition.z = engine::smoothDamp(rig.z, goal.z, zVelocity, smoothTime, kNoSpeedLimit, dt);
    transform().setPosition(oldPosition);
}

void FixedFollowCamera::ResetPosition() {
    transform().setPosition(startPosition);
}

void FixedFollowCamera::reflect(engine::Fields& f) {
    f.add("target", target).add("freazeX", freazeX).add("freazeY", freazeY).add("freazeZ", freazeZ);
    f.add("smoothTime", smoothTime).add("xVelocity", xVelocity).add("yVelocity", yVelocity);
    f.add("zVelocity", zVelocity).add("offset", offset).add("oldPosition", oldPosition);
    f.add("startPosition", startPosition);
}
