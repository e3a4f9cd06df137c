// Navigation in the debug view: the walkable mesh as its polygons' edges, and each
// agent heading somewhere as the way it is steering along (its position, then the
// next corners of its path) and a cross at its destination.

#include <DetourCrowd.h>
#include <DetourNavMesh.h>

#include <vector>

#include "engine/nav/NavWorld.h"

namespace engine::detail {
namespace {

constexpr float kDestinationMark = 1.0f;  // world units across the destination's cross

Vec3 vertex(const dtMeshTile& tile, unsigned short index) {
    const float* v = &tile.verts[index * 3];
    return {v[0], v[1], v[2]};
}

// Each polygon's edges; an edge two polygons of the tile share, once (from the polygon
// with the lower index).
void drawMesh(const dtNavMesh& mesh, DebugDraw& draw) {
    for (int t = 0; t < mesh.getMaxTiles(); ++t) {
        const dtMeshTile* tile = mesh.getTile(t);
        if (!tile || !tile->header) continue;
        for (int p = 0; p < tile->header->polyCount; ++p) {
            const dtPoly& poly = tile->polys[p];
            if (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
            for (int e = 0; e < poly.vertCount; ++e) {
                const unsigned short neighbour = poly.neis[e];
                const bool inner = neighbour != 0 && !(neighbour & DT_EXT_LINK);
                if (inner && neighbour - 1 < p) continue;
                draw.line(vertex(*tile, poly.verts[e]),
                          vertex(*tile, poly.verts[(e + 1) % poly.vertCount]),
                          DebugDraw::kWalkable);
            }
        }
    }
}

}  // namespace

void NavWorld::debugDraw(DebugDraw& draw) const {
    if (m_mesh && m_mesh->mesh) drawMesh(*m_mesh->mesh, draw);
    std::vector<Vec3> way;
    for (const auto& a : m_agents) {
        const NavMeshAgent* agent = a->agent;
        if (!agent || !agent->hasPath()) continue;
        if (m_crowd && a->crowdIndex >= 0) {
            const dtCrowdAgent* ca = m_crowd->getAgent(a->crowdIndex);
            way.assign(1, Vec3(ca->npos[0], ca->npos[1], ca->npos[2]));
            for (int c = 0; c < ca->ncorners; ++c)
                way.emplace_back(ca->cornerVerts[c * 3], ca->cornerVerts[c * 3 + 1],
                                 ca->cornerVerts[c * 3 + 2]);
            // Before the crowd has steered it once, the way is only its destination.
            if (ca->ncorners == 0) way.push_back(agent->destination());
            draw.polyline(way, DebugDraw::kPath);
        }
        draw.cross(agent->destination(), kDestinationMark, DebugDraw::kDestination);
    }
}

}  // namespace engine::detail
