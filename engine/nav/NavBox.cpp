/*
 * Works out a navigation box's corners in world space and lists its editable fields.
 */
#include "engine/nav/NavBox.h"

#include "engine/core/GameObject.h"

namespace engine {

std::array<Vec3, 8> NavBox::worldCorners() const {
    const Mat4 m = transform().localToWorldMatrix();
    std::array<Vec3, 8> out;
    for (int i = 0; i < 8; ++i) {
        const Vec3 sign((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
        // The w of 1 makes the object's position apply as well as its rotation and scale.
        out[static_cast<std::size_t>(i)] = Vec3(m * Vec4(center + sign * size, 1.0f));
    }
    return out;
}

void NavBox::reflect(Fields& fields) {
    fields.add("size", size);
    fields.add("center", center);
}

}  // namespace engine
