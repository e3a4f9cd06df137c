#pragma once
// Vector and rotation math in the engine's conventions.
//
// World axes: +x right, +y up, +z forward. An object's forward is its rotation applied
// to +z. Angles that game code sees are in degrees; Euler angles are applied z, then x,
// then y (roll, pitch, yaw), so yaw alone turns +z toward +x for positive angles.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr Vec3 kVecForward{0.0f, 0.0f, 1.0f};
inline constexpr Vec3 kVecUp{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 kVecRight{1.0f, 0.0f, 0.0f};
inline const Quat kQuatIdentity{1.0f, 0.0f, 0.0f, 0.0f};

// Critically damped spring toward `target` (Game Programming Gems 4, "Critically
// Damped Ease-In/Ease-Out Smoothing"). `velocity` is carried between calls by the
// caller. `smoothTime` is roughly the time to reach the target; `maxSpeed` limits
// the speed (pass infinity for none); `deltaTime` is the step in seconds.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime);

// Normalised linear interpolation of rotations; `t` is clamped to [0, 1] and the
// shorter way round is taken.
Quat lerpRotation(Quat from, Quat to, float t);

// The rotation whose forward is `forward` and whose up is as close to `up` as
// possible. A zero forward gives the identity; a forward parallel to `up` keeps
// the up axis of the fallback frame.
Quat lookRotation(Vec3 forward, Vec3 up = kVecUp);

// Euler angles in degrees <-> rotation, in the z-x-y order described above.
Quat quatFromEuler(Vec3 degrees);
Vec3 eulerFromQuat(Quat q);

// Angle between two vectors in degrees, 0 to 180.
float angleBetween(Vec3 a, Vec3 b);

// Moves `current` toward `target` by at most `maxDelta`.
Vec3 moveTowards(Vec3 current, Vec3 target, float maxDelta);

inline float clamp01(float v) {
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}
inline float lerp(float a, float b, float t) {
    return a + (b - a) * clamp01(t);
}

}  // namespace engine
