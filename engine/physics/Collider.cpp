/*
 * Registers a collider with the physics world while it is enabled, and reads its body from the
 * slot kept there.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Collider::~Collider() {
    // Null once removeCollider has run.
    if (m_physics) m_physics->removeCollider(this);
}

Rigidbody* Collider::attachedRigidbody() const {
    // The next sync looks up the body, so until then a collider just switched on reads as static.
    return m_slot && m_slot->body ? m_slot->body->rigidbody : nullptr;
}

void Collider::OnEnable() {
    if (Physics* physics = Physics::get())
        physics->world().addCollider(this);
    else
        logWarning("physics", "{}: collider switched on with no physics installed",
                   gameObject().name());
}

void Collider::OnDisable() {
    if (m_physics) m_physics->removeCollider(this);
}

void Collider::reflect(Fields& fields) {
    reflectEnabled(fields);
    fields.add("isTrigger", isTrigger);
}

}  // namespace engine
