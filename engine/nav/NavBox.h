#pragma once
// Marks a box of the scene as navigation geometry (the walkable mesh is built from
// these when a scene loads; see Navigation.h). `size` and `center` are in the
// object's local space; the object's scale and rotation apply. Only boxes on active
// objects, switched on, count.

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class NavBox : public Component {
public:
    Vec3 size{1.0f};
    Vec3 center{0.0f};

    // The box's eight corners in world space; corner i has +x when bit 0 is set, +y
    // for bit 1 and +z for bit 2.
    std::array<Vec3, 8> worldCorners() const;
    void reflect(Fields& fields) override;
};

// Ground: the upward faces of the box (up to the maximum slope) are walkable.
class NavGroundBox : public NavBox {};

// An obstacle: a building or a wall. Nothing on or under it is walkable, and the mesh
// keeps the agent radius away from its sides.
class NavObstacleBox : public NavBox {};

}  // namespace engine
