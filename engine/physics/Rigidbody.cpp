/*
 * Queues pushes on a body until the next physics step, and enters the body in the physics world or
 * takes it out as the component is switched on, switched off or destroyed. Every force mode ends
 * up in one of two sums, a force or an impulse, so the modes that ignore mass are multiplied by it
 * here.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Rigidbody::~Rigidbody() {
    if (m_physics) m_physics->removeBody(this);
}

void Rigidbody::addForce(Vec3 force, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force:
            m_pendingForce += force;
            break;
        case ForceMode::Acceleration:
            m_pendingForce += force * mass;
            break;
        case ForceMode::Impulse:
            m_pendingImpulse += force;
            break;
        // A change of 3 at mass 2 is queued as an impulse of 6. Mass is read at this call, so
        // changing it before the step does not rescale what is already queued.
        case ForceMode::VelocityChange:
            m_pendingImpulse += force * mass;
            break;
    }
}

Vec3 Rigidbody::position() const {
    return transform().position();
}
Quat Rigidbody::rotation() const {
    return transform().rotation();
}

void Rigidbody::OnEnable() {
    if (Physics* physics = Physics::get())
        physics->world().addBody(this);
    else
        logWarning("physics", "{}: rigid body switched on with no physics installed",
                   gameObject().name());
}

void Rigidbody::OnDisable() {
    if (m_physics) m_physics->removeBody(this);
}

void Rigidbody::reflect(Fields& fields) {
    fields.add("mass", mass);
    fields.add("isKinematic", isKinematic);
    fields.add("useGravity", useGravity);
    fields.add("drag", drag);
    fields.add("angularDrag", angularDrag);
    fields.add("freezeRotation", freezeRotation);
    fields.add("velocity", velocity);
    fields.add("angularVelocity", angularVelocity);
}

}  // namespace engine
