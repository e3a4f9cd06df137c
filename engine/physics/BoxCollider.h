#pragma once
// An oriented box collider: `size` and `center` are in the object's local space, so
// the object's scale and rotation apply.

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    Vec3 size{1.0f};
    Vec3 center{0.0f};

    WorldBox worldBox() const override;
    Shape shape() const override { return {size, center}; }
    void reflect(Fields& fields) override;
};

}  // namespace engine
