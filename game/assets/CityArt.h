#pragma once
// The city's meshes, built by code: building prototypes with windows and roofs, and
// the ground of streets, markings, pavements, parks and the boundary wall.

#include <vector>

#include "engine/render/Mesh.h"
#include "game/world/ArenaLayout.h"

// A building of one prototype, white facade (the renderer's material tints it) with
// dark windows, a parapet and rooftop clutter. Its origin is the footprint centre on
// the ground. Cached per prototype.
engine::MeshPtr buildingMesh(int prototype);

// The box round a building's roof: the parapet and every rooftop unit (air
// conditioner, stair hut, the water tank and its legs), in the building's own space.
// Its collider lets the camera's line of sight see the roof clutter, which stands
// above the walls' collider.
struct RooftopBox {
    engine::Vec3 center;
    engine::Vec3 size;
};
RooftopBox buildingRooftopBox(int prototype);

// Everything on the ground that never moves: first the ground layer that spans the
// arena (fields and asphalt, faces seen from above laid bottom up, nothing above zero:
// drawn with a "Toon/Ground" material), then the boundary wall's body, then one mesh a
// block of the street grid with what stands there, so what is off screen can be left
// out of a frame.
std::vector<engine::MeshPtr> cityGroundMeshes(const ArenaLayout& layout);

// A simple zombie figure (for previews and the pool): body, head and arms.
engine::MeshPtr zombieMesh();
