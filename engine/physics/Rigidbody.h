#pragma once
// A body simulated by physics, made of the solid colliders on its object and its
// children.
//
// Kinematic bodies are moved by their transforms (game code, navigation agents) and
// push dynamic bodies without being pushed back; they report contacts with each other
// and with static colliders. Dynamic bodies are moved by the simulation, which writes
// their pose back to the transform after every fixed step; setting a dynamic body's
// transform teleports it and keeps its velocity.
//
// The public fields are read by the physics step, so changes made in FixedUpdate,
// Update or a contact callback take effect in the next step. Switching isKinematic
// off keeps the body where it is and lets it fall and spin from the next step on.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Collision.h"

namespace engine {

namespace detail {
struct BodySlot;
class PhysicsWorld;
}  // namespace detail

class Rigidbody final : public Component {
public:
    ~Rigidbody() override;

    float mass = 1.0f;  // kilograms-ish; must be > 0
    bool isKinematic = false;
    bool useGravity = true;
    // Slows the body by 1 / (1 + step x drag) every step, as the commercial engines do.
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool freezeRotation = false;
    // World units per second; set it to change the body's motion directly. A dynamic
    // body's value is refreshed after every step.
    Vec3 velocity{0.0f};
    // Radians per second about the world axes.
    Vec3 angularVelocity{0.0f};

    // Pushes the body's centre in the next fixed step. Ignored by kinematic bodies.
    void addForce(Vec3 force, ForceMode mode = ForceMode::Force);

    Vec3 position() const;
    Quat rotation() const;

    void OnEnable() override;
    void OnDisable() override;
    void reflect(Fields& fields) override;

private:
    friend class detail::PhysicsWorld;
    Vec3 m_pendingForce{0.0f};    // newtons, applied over the next step
    Vec3 m_pendingImpulse{0.0f};  // applied at the start of the next step
    detail::BodySlot* m_slot = nullptr;
    detail::PhysicsWorld* m_physics = nullptr;
};

}  // namespace engine
