#pragma once
// What a contact or a ray hit tells game code. Pointers are valid for the frame
// they are reported in (the objects may be destroyed at its end): keep a Handle
// to hold on to anything longer.

#include "engine/core/Math.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

// One side's view of a contact between two solid colliders. Everything is about the
// other side, as OnCollisionEnter/Stay/Exit receive it.
struct Collision {
    // The other side's object: the object of its rigid body when it has one, else the
    // object of its collider.
    GameObject* gameObject = nullptr;
    Collider* collider = nullptr;    // the other collider
    Rigidbody* rigidbody = nullptr;  // the other collider's rigid body, if any
    Vec3 point{0.0f};                // world position of the deepest contact point
    Vec3 normal{0.0f};               // unit, pointing from the other side toward this one
    // The other side's velocity minus this side's, in world units per second. Bodies
    // moved by their transforms count with the speed of that move.
    Vec3 relativeVelocity{0.0f};
};

// One collider crossed by a ray (Physics::raycastAll).
struct RaycastHit {
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;  // the collider's own object
    Rigidbody* rigidbody = nullptr;    // the collider's rigid body, if any
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    float distance = 0.0f;  // from the ray's origin, world units
};

// How Rigidbody::addForce reads its argument (the commercial engines' four modes).
enum class ForceMode {
    Force,           // acts over the next fixed step: velocity change = force x step / mass
    Acceleration,    // as Force, ignoring mass
    Impulse,         // at once: velocity change = impulse / mass
    VelocityChange,  // at once, ignoring mass
};

}  // namespace engine
