#pragma once
// Private to engine/nav: a built walkable mesh and the Recast build that makes it.

#include <array>
#include <memory>
#include <vector>

#include "engine/nav/Navigation.h"

class dtNavMesh;
class dtNavMeshQuery;

namespace engine::detail {

struct NavBoxInput {
    std::array<Vec3, 8> corners;  // as NavBox::worldCorners
    bool ground = false;
};

struct NavMeshData {
    NavMeshData();
    ~NavMeshData();
    NavMeshData(const NavMeshData&) = delete;
    NavMeshData& operator=(const NavMeshData&) = delete;

    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    // Connected part of the mesh each polygon (by index in the one tile) belongs to:
    // two points are joined by a path exactly when their polygons share an island.
    std::vector<int> islands;
    NavMeshTriangulation triangulation;
};

// Voxelises the boxes and builds the mesh; nullptr with report.error on failure. An
// identical earlier build is loaded from the data folder instead (NavMeshCache.h), and
// a new build is written there. Touches nothing else, so it may run on a loader thread.
std::unique_ptr<NavMeshData> buildNavMesh(const NavMeshSettings& settings,
                                          const std::vector<NavBoxInput>& boxes,
                                          NavBuildReport& report);

// The mesh, its query, islands and triangles from a packed Detour tile (allocated with
// dtAlloc), which it takes over; nullptr when Detour refuses it. The tile must be one
// Detour can walk safely: built by dtCreateNavMeshData, or passed by checkDetourTile.
std::unique_ptr<NavMeshData> unpackNavMesh(unsigned char* data, int dataSize);

}  // namespace engine::detail
