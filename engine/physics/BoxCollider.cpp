#include "engine/physics/BoxCollider.h"

#include "engine/core/GameObject.h"

namespace engine {

Collider::WorldBox BoxCollider::worldBox() const {
    const Transform& t = transform();
    const Vec3 scale = t.lossyScale();
    WorldBox box;
    box.rotation = t.rotation();
    box.center = t.position() + box.rotation * (center * scale);
    box.halfExtents = glm::abs(size * scale) * 0.5f;
    return box;
}

void BoxCollider::reflect(Fields& fields) {
    Collider::reflect(fields);
    fields.add("size", size);
    fields.add("center", center);
}

}  // namespace engine
