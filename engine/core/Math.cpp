#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace engine {

float smoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
    // Spring coefficient from the smoothing time; the polynomial approximates exp(-x).
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

    const float originalTarget = target;
    const float maxChange = maxSpeed * smoothTime;
    float change = std::clamp(current - target, -maxChange, maxChange);
    target = current - change;

    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;

    // Never overshoot the original target.
    if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
        output = originalTarget;
        velocity = deltaTime > 0.0f ? (output - originalTarget) / deltaTime : 0.0f;
    }
    return output;
}

Quat lerpRotation(Quat from, Quat to, float t) {
    t = clamp01(t);
    if (glm::dot(from, to) < 0.0f) to = -to;
    Quat q{from.w + (to.w - from.w) * t, from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t,
           from.z + (to.z - from.z) * t};
    const float len = glm::length(q);
    return len > 0.0f ? q / len : kQuatIdentity;
}

Quat lookRotation(Vec3 forward, Vec3 up) {
    const float len = glm::length(forward);
    if (len < 1e-6f) return kQuatIdentity;
    const Vec3 f = forward / len;
    Vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // Looking straight along the up axis: pick any right that is perpendicular.
        r = glm::cross(std::abs(f.y) < 0.99f ? kVecUp : kVecRight, f);
    }
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    glm::mat3 basis(r, u, f);  // columns: local x, y, z in world space
    return glm::normalize(glm::quat_cast(basis));
}

Quat quatFromEuler(Vec3 degrees) {
    const Vec3 rad = glm::radians(degrees);
    const Quat qx = glm::angleAxis(rad.x, kVecRight);
    const Quat qy = glm::angleAxis(rad.y, kVecUp);
    const Quat qz = glm::angleAxis(rad.z, kVecForward);
    return qy * qx * qz;
}

Vec3 eulerFromQuat(Quat q) {
    // Inverse of qy * qx * qz: read pitch from the rotated forward's y, then yaw and roll.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // m[col][row]; rotated forward is column 2, rotated up is column 1, right column 0.
    const float sinPitch = std::clamp(-m[2][1], -1.0f, 1.0f);
    float pitch = std::asin(sinPitch);
    float yaw, roll;
    if (std::abs(sinPitch) < 0.9999f) {
        yaw = std::atan2(m[2][0], m[2][2]);
        roll = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold roll into yaw.
        yaw = std::atan2(-m[0][2], m[0][0]);
        roll = 0.0f;
    }
    auto wrap = [](float deg) {
        deg = std::fmod(deg, 360.0f);
        if (deg < 0.0f) deg += 360.0f;
        return deg >= 359.9999f ? 0.0f : deg;
    };
    return {wrap(glm::degrees(pitch)), wrap(glm::degrees(yaw)), wrap(glm::degrees(roll))};
}

float angleBetween(Vec3 a, Vec3 b) {
    const float denom = glm::length(a) * glm::length(b);
    if (denom < 1e-12f) return 0.0f;
    return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / denom, -1.0f, 1.0f)));
}

Vec3 moveTowards(Vec3 current, Vec3 target, float maxDelta) {
    const Vec3 d = target - current;
    const float dist = glm::length(d);
    if (dist <= maxDelta || dist == 0.0f) return target;
    return current + d / dist * maxDelta;
}

}  // namespace engine
