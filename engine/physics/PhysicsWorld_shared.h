#pragma once
// Private to engine/physics: what the rooms of PhysicsWorld share. The Bullet bridge
// (PhysicsWorld_bullet.cpp) and the loose triggers' grid (PhysicsWorld_triggers.cpp)
// both read Bullet's poses and velocities and both decide what counts as touching.

#include "engine/physics/PhysicsWorld.h"

namespace engine::detail {

// Bullet keeps manifold points up to a small distance apart; closer than this counts
// as touching (faces that meet exactly, a body parked against a wall).
constexpr btScalar kTouchDistance = 0.005f;

// User index of a collision object: which kind of slot its user pointer is.
constexpr int kOwnerCollider = 1;
constexpr int kOwnerBody = 2;

inline btVector3 toBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion toBt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline Vec3 fromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quat fromBt(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}

}  // namespace engine::detail
