#pragma once
// Private to engine/physics: boxes in the world and the two questions the physics asks
// of them outside Bullet (see TriggerGrid.h): do two boxes touch, and where does a ray
// enter one.

#include <optional>

#include "engine/core/Math.h"

namespace engine::detail {

// A box in the world: its centre, its three unit axes, its half extents along them,
// and the world-aligned bounds that hold it (the centre give or take `reach`). What a
// box that only moved reads and writes (moveBox) comes first, together.
struct OrientedBox {
    Vec3 center{0.0f};
    Vec3 lo{-0.5f};
    Vec3 hi{0.5f};
    Vec3 reach{0.5f};
    Vec3 axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    Vec3 half{0.5f};
};

OrientedBox orientedBox(Vec3 center, Quat rotation, Vec3 half);
// The same box moved to a new centre: exactly orientedBox(center, its rotation, half).
inline void moveBox(OrientedBox& box, Vec3 center) {
    box.center = center;
    box.lo = center - box.reach;
    box.hi = center + box.reach;
}

// Whether the bounds of two boxes come within `tolerance` of each other on every axis.
inline bool boundsTouch(const OrientedBox& a, const OrientedBox& b, float tolerance) {
    return a.lo.x <= b.hi.x + tolerance && b.lo.x <= a.hi.x + tolerance &&
           a.lo.y <= b.hi.y + tolerance && b.lo.y <= a.hi.y + tolerance &&
           a.lo.z <= b.hi.z + tolerance && b.lo.z <= a.hi.z + tolerance;
}

// The same question of the bounds [lo, hi] of `a`, kept apart from the box.
inline bool boundsTouch(Vec3 lo, Vec3 hi, const OrientedBox& b, float tolerance) {
    return lo.x <= b.hi.x + tolerance && b.lo.x <= hi.x + tolerance && lo.y <= b.hi.y + tolerance &&
           b.lo.y <= hi.y + tolerance && lo.z <= b.hi.z + tolerance && b.lo.z <= hi.z + tolerance;
}

// Whether two boxes overlap or lie no more than `tolerance` apart: no plane separates
// them by more than that (the fifteen separating axes of two boxes).
bool boxesTouch(const OrientedBox& a, const OrientedBox& b, float tolerance);

struct RayEntry {
    float distance = 0.0f;  // along the ray from its origin
    Vec3 normal{0.0f};      // of the face the ray enters through
};
// Where the ray from `origin` along the unit `direction` enters the box within
// `length`. A ray that starts inside the box meets it at once, facing the ray.
std::optional<RayEntry> rayEntersBox(const OrientedBox& box, Vec3 origin, Vec3 direction,
                                     float length);

}  // namespace engine::detail
