// The physics world in the debug view: each collider that takes part in physics as
// its box in the world, as it is now (the same box the contacts and rays see).

#include "engine/physics/PhysicsWorld.h"

namespace engine::detail {

void PhysicsWorld::debugDraw(DebugDraw& draw) const {
    for (const auto& slot : m_colliders) {
        const Collider* c = slot->collider;
        if (!c) continue;  // a removed collider's cleared slot
        const Collider::WorldBox box = c->worldBox();
        draw.box(box.center, box.rotation, box.halfExtents,
                 c->isTrigger ? DebugDraw::kTrigger : DebugDraw::kCollider);
    }
}

}  // namespace engine::detail
