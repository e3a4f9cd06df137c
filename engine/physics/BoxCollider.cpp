/*
 * Places the local box in the world by applying the object's scale, then rotation, then position.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/GameObject.h"

namespace engine {

Collider::WorldBox BoxCollider::worldBox() const {
    const Transform::WorldPose pose = transform().worldPose();
    const Vec3 scale = pose.scale;
    WorldBox box;
    box.rotation = pose.rotation;
    box.offset = box.rotation * (center * scale);
    box.center = pose.position + box.offset;
    // abs keeps extents positive under mirroring: size 2 at scale -3 gives 3.
    box.halfExtents = glm::abs(size * scale) * 0.5f;
    return box;
}

void BoxCollider::reflect(Fields& fields) {
    Collider::reflect(fields);
    fields.add("size", size);
    fields.add("center", center);
}

}  // namespace engine
