/*
 * Turns a list of boxes into a Detour mesh that can be queried. buildNavMesh hashes its input to a
 * key and asks for a baked mesh, then for the data folder's copy; when neither exists it runs the
 * Recast steps, from voxels to regions, contours, polygons and one packed tile. unpackNavMesh
 * takes that tile over and derives the islands and the triangle list from it. Both are read from
 * tile 0 alone, so this code counts on a mesh of a single tile.
 */
#include "engine/nav/NavMeshData.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <map>

#include "engine/core/Log.h"
#include "engine/nav/NavMeshCache.h"

namespace engine::detail {
namespace {

// Detour's default query filter passes only polygons with at least one flag set, so this bit is
// what makes a polygon visible to searches.
constexpr unsigned short kWalkFlag = 1;
// Size of the query's node pool, which bounds how many nodes one path search can open.
constexpr int kQueryNodes = 4096;

// Recast's own messages go to our log.
class BuildContext : public rcContext {
public:
    BuildContext() : rcContext(true) {}

protected:
    // Progress messages match neither test and are dropped.
    void doLog(const rcLogCategory category, const char* msg, const int) override {
        if (category == RC_LOG_ERROR)
            logError("nav", "recast: {}", msg);
        else if (category == RC_LOG_WARNING)
            logWarning("nav", "recast: {}", msg);
    }
};

// Each face of a box as four corner indices (see NavBox::worldCorners), in the
// order (0,0), (1,0), (0,1), (1,1) over the face.
struct Face {
    int corners[4];
};
// The faces come in pairs that differ in one bit of the corner index: 0, 2, 4, 6 have bit 0 clear
// and 1, 3, 5, 7 have it set. Both faces of a pair are wound the same way, so one of the two
// normals points into the box and buildNavMesh has to turn it round.
constexpr Face kFaces[6] = {
    {{0, 2, 4, 6}}, {{1, 3, 5, 7}}, {{0, 1, 4, 5}}, {{2, 3, 6, 7}}, {{0, 1, 2, 3}}, {{4, 5, 6, 7}},
};

// Convex hull of points in the xz plane (monotone chain), counter-clockwise.
std::vector<Vec2> hullXZ(const std::array<Vec3, 8>& corners) {
    std::vector<Vec2> p;
    for (const Vec3& c : corners)
        p.emplace_back(c.x, c.z);
    // The y of these points is the world's z. The chain needs them from left to right, with ties
    // broken by z.
    std::sort(p.begin(), p.end(),
              [](Vec2 a, Vec2 b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    auto cross = [](Vec2 o, Vec2 a, Vec2 b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    std::vector<Vec2> h(2 * p.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        // Zero or less means a right turn, a straight line or a repeated point, and the middle
        // point goes. An upright box drops its eight corners on four places, and this is what
        // brings them down to four hull points.
        while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0)
            --k;
        h[k++] = p[i];
    }
    // The way back adds the other side of the hull. Starting t at k + 1 keeps the end point of the
    // first side from being popped.
    for (std::size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(h[k - 2], h[k - 1], p[i - 1]) <= 0)
            --k;
        h[k++] = p[i - 1];
    }
    // The way back ends on the starting point again, so the last entry is dropped. A box that
    // looks like a line from above leaves two points, which the caller has to expect.
    h.resize(k > 1 ? k - 1 : k);
    return h;
}

// Islands: flood the polygon links of the one tile.
std::vector<int> findIslands(const dtNavMesh& mesh) {
    const dtMeshTile* tile = mesh.getTile(0);
    std::vector<int> island(static_cast<std::size_t>(tile->header->polyCount), -1);
    int next = 0;
    std::vector<int> stack;
    for (int start = 0; start < tile->header->polyCount; ++start) {
        if (island[static_cast<std::size_t>(start)] >= 0) continue;
        // Marked when pushed, not when popped, so a polygon goes on the stack once however many
        // neighbours lead to it. With polygons 0 and 1 linked and 2 alone, the result is 0, 0, 1.
        island[static_cast<std::size_t>(start)] = next;
        stack.push_back(start);
        while (!stack.empty()) {
            const int p = stack.back();
            stack.pop_back();
            for (unsigned int l = tile->polys[p].firstLink; l != DT_NULL_LINK;
                 l = tile->links[l].next) {
                // A reference also packs the tile and a salt; with one tile the polygon index is
                // enough.
                const int q = static_cast<int>(mesh.decodePolyIdPoly(tile->links[l].ref));
                if (island[static_cast<std::size_t>(q)] < 0) {
                    island[static_cast<std::size_t>(q)] = next;
                    stack.push_back(q);
                }
            }
        }
        ++next;
    }
    return island;
}

// The detail triangles of every walkable polygon, with shared vertices welded.
NavMeshTriangulation triangulate(const dtNavMesh& mesh) {
    NavMeshTriangulation out;
    const dtMeshTile* tile = mesh.getTile(0);
    // Keyed on the bits of the three floats, so only exactly equal positions are welded and no
    // tolerance is involved.
    std::map<std::array<std::uint32_t, 3>, int> seen;
    auto vertexIndex = [&](const float* v) {
        std::array<std::uint32_t, 3> key;
        std::memcpy(key.data(), v, sizeof(key));
        auto [it, added] = seen.try_emplace(key, static_cast<int>(out.vertices.size()));
        if (added) out.vertices.emplace_back(v[0], v[1], v[2]);
        return it->second;
    };
    for (int i = 0; i < tile->header->polyCount; ++i) {
        const dtPoly& poly = tile->polys[i];
        // Off-mesh connections have no detail mesh, so detailMeshes must not be indexed for one.
        if (poly.getType() != DT_POLYTYPE_GROUND) continue;
        const dtPolyDetail& detail = tile->detailMeshes[i];
        for (int t = 0; t < detail.triCount; ++t) {
            // Four bytes per triangle: three vertex indices and a byte of edge flags, which is not
            // needed here.
            const unsigned char* tri =
                &tile->detailTris[(detail.triBase + static_cast<unsigned>(t)) * 4];
            for (int k = 0; k < 3; ++k) {
                // Indices below vertCount name the polygon's own corners, the rest its extra
                // detail vertices. In a polygon of 5 corners, index 7 is detail vertex vertBase +
                // 2.
                const float* v =
                    tri[k] < poly.vertCount
                        ? &tile->verts[poly.verts[tri[k]] * 3]
                        : &tile->detailVerts[(detail.vertBase + tri[k] - poly.vertCount) * 3];
                out.indices.push_back(vertexIndex(v));
            }
        }
    }
    return out;
}

}  // namespace

std::unique_ptr<NavMeshData> unpackNavMesh(unsigned char* data, int dataSize) {
    auto out = std::make_unique<NavMeshData>();
    out->mesh = dtAllocNavMesh();
    // DT_TILE_FREE_DATA gives the buffer to the mesh only when init succeeds; after a failure it
    // is still ours to free.
    if (dtStatusFailed(out->mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        return nullptr;
    }
    out->query = dtAllocNavMeshQuery();
    // The mesh owns the buffer by now, so dropping the result frees that too.
    if (dtStatusFailed(out->query->init(out->mesh, kQueryNodes))) return nullptr;
    out->islands = findIslands(*out->mesh);
    out->triangulation = triangulate(*out->mesh);
    return out;
}

NavMeshData::NavMeshData() = default;
NavMeshData::~NavMeshData() {
    // The query points at the mesh, so it goes first. Both calls accept null, which a half-made
    // object relies on.
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
}

std::unique_ptr<NavMeshData> buildNavMesh(const NavMeshSettings& s,
                                          const std::vector<NavBoxInput>& boxes,
                                          NavBuildReport& report) {
    const auto started = std::chrono::steady_clock::now();
    report = {};
    auto fail = [&](std::string why) {
        report.error = std::move(why);
        return nullptr;
    };
    // An empty list fails here as well, so the bounds further down come from at least one box.
    if (std::none_of(boxes.begin(), boxes.end(), [](const NavBoxInput& b) { return b.ground; }))
        return fail("no ground boxes");

    const std::uint64_t key = navCacheKey(s, boxes);
    // A mesh baked into the program for this very build, else the data folder's copy.
    std::unique_ptr<NavMeshData> out = loadBakedNavMesh(key);
    const bool baked = out != nullptr;
    if (!out) out = loadNavCache(key);
    if (out) {
        report.ok = true;
        report.fromCache = !baked;
        report.baked = baked;
        // There is one island entry per polygon, so the size is the polygon count.
        report.polygons = static_cast<int>(out->islands.size());
        report.triangles = static_cast<int>(out->triangulation.indices.size() / 3);
        report.milliseconds =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
                .count();
        return out;
    }

    // Bounds snapped to whole cells, so box edges on whole cell coordinates (and the
    // ground at y = 0) fall exactly on voxel boundaries.
    Vec3 lo(1e30f), hi(-1e30f);
    for (const NavBoxInput& b : boxes)
        for (const Vec3& c : b.corners) {
            lo = glm::min(lo, c);
            hi = glm::max(hi, c);
        }
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    // One spare cell on each side. With cells of 0.5 and a lowest x of -1.2, the edge snaps to
    // -1.5 and the grid starts at -2.0.
    cfg.bmin[0] = std::floor(lo.x / cfg.cs) * cfg.cs - cfg.cs;
    // Two cells below, because the geometry is lowered by a cell before it is rasterized and must
    // still lie inside the grid. With cells 0.2 high and a lowest corner at 0, the grid starts at
    // -0.4 and the geometry at -0.2.
    cfg.bmin[1] = std::floor(lo.y / cfg.ch) * cfg.ch - cfg.ch * 2;
    cfg.bmin[2] = std::floor(lo.z / cfg.cs) * cfg.cs - cfg.cs;
    cfg.bmax[0] = std::ceil(hi.x / cfg.cs) * cfg.cs + cfg.cs;
    cfg.bmax[1] = std::ceil(hi.y / cfg.ch) * cfg.ch + cfg.ch;
    cfg.bmax[2] = std::ceil(hi.z / cfg.cs) * cfg.cs + cfg.cs;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Rounded against the agent, so the mesh never promises more than it can do: height and radius
    // up, climb down. With cells of 0.3 a radius of 0.5 becomes 2 cells; with cells 0.25 high a
    // climb of 0.4 becomes 1.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(s.edgeMaxLength / cfg.cs);
    cfg.maxSimplificationError = s.edgeMaxError;
    // The settings give the side of a square in cells and Recast wants its area: 8 becomes 64
    // cells.
    cfg.minRegionArea = static_cast<int>(s.regionMinSize * s.regionMinSize);
    cfg.mergeRegionArea = static_cast<int>(s.regionMergeSize * s.regionMergeSize);
    // Six is the most a Detour polygon holds; dtCreateNavMeshData refuses more.
    cfg.maxVertsPerPoly = 6;
    // A distance of 0 tells Recast to take no height samples inside the polygons.
    cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0.0f : cfg.cs * s.detailSampleDistance;
    cfg.detailSampleMaxError = cfg.ch * s.detailSampleMaxError;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    BuildContext ctx;
    // One deleter for all the Recast types used here, so each early return frees whatever has been
    // made so far.
    struct Freer {
        void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
        void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
        void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
        void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
        void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
    };
    std::unique_ptr<rcHeightfield, Freer> solid(rcAllocHeightfield());
    if (!rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs,
                             cfg.ch))
        return fail("cannot allocate the heightfield");

    // Ground first, obstacles after: a span's area is the one of whatever reaches its
    // top, so buildings standing on the ground make their roofs unwalkable.
    const float walkableY = std::cos(glm::radians(s.agentMaxSlope));
    for (int pass = 0; pass < 2; ++pass) {
        for (const NavBoxInput& b : boxes) {
            if (b.ground != (pass == 0)) continue;
            // Recast puts a flat face's span top one cell above the face; lowering the
            // geometry by a cell keeps the mesh at the ground's true height.
            float verts[8 * 3];
            for (int i = 0; i < 8; ++i)
                for (int k = 0; k < 3; ++k)
                    verts[i * 3 + k] =
                        b.corners[static_cast<std::size_t>(i)][k] - (k == 1 ? cfg.ch : 0.0f);
            int tris[12 * 3];
            unsigned char areas[12];
            Vec3 boxCenter(0.0f);
            for (const Vec3& c : b.corners)
                boxCenter += c * 0.125f;
            for (int f = 0; f < 6; ++f) {
                const int* c = kFaces[f].corners;
                // The corners run row by row, not round the edge, so the face is split along the
                // diagonal from corner 0 to corner 3.
                const int t[6] = {c[0], c[1], c[3], c[0], c[3], c[2]};
                std::copy(t, t + 6, tris + f * 6);
                // Outward normal of the face; a flat box's two big faces both face up.
                const Vec3 v0 = b.corners[static_cast<std::size_t>(c[0])];
                Vec3 n = glm::cross(b.corners[static_cast<std::size_t>(c[1])] - v0,
                                    b.corners[static_cast<std::size_t>(c[2])] - v0);
                const float len = glm::length(n);
                // A face collapsed to a line or a point has no direction; the zero normal avoids a
                // division by zero.
                n = len > 1e-12f ? n / len : Vec3(0.0f);
                const Vec3 out =
                    (v0 + b.corners[static_cast<std::size_t>(c[3])]) * 0.5f - boxCenter;
                // The face's centre seen from the box's centre tells which way is out, whatever
                // the winding in kFaces.
                if (glm::dot(n, out) < 0.0f || (glm::length(out) < 1e-6f && n.y < 0.0f)) n = -n;
                const unsigned char area =
                    b.ground && n.y >= walkableY ? RC_WALKABLE_AREA : RC_NULL_AREA;
                areas[f * 2] = areas[f * 2 + 1] = area;
            }
            // When two merging spans have tops within walkableClimb cells of each other, Recast
            // keeps the higher area value. A low obstacle can therefore leave the ground under it
            // walkable, which the footprint marking below undoes.
            if (!rcRasterizeTriangles(&ctx, verts, 8, tris, areas, 12, *solid, cfg.walkableClimb))
                return fail("cannot rasterize the geometry");
        }
    }
    // This filter can make spans walkable again, while the next two only take them away, so it has
    // to run first.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, Freer> chf(rcAllocCompactHeightfield());
    if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return fail("cannot build the compact heightfield");
    // Nothing below reads the solid heightfield; freeing it here keeps the peak memory down.
    solid.reset();
    // Pulls the edges in by the agent's radius, so a path can treat the agent as a point without
    // its body entering a wall.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf))
        return fail("cannot erode the walkable area");
    // Obstacle footprints once more, so nothing of a roof survives.
    for (const NavBoxInput& b : boxes) {
        if (b.ground) continue;
        const std::vector<Vec2> hull = hullXZ(b.corners);
        std::vector<float> poly;
        for (Vec2 p : hull)
            poly.insert(poly.end(), {p.x, 0.0f, p.y});
        float ymin = 1e30f, ymax = -1e30f;
        for (const Vec3& c : b.corners) {
            ymin = std::min(ymin, c.y);
            ymax = std::max(ymax, c.y);
        }
        // A plate standing on edge covers no area and is skipped. The marked heights reach past
        // the box: one from 0 to 3 with cells 0.2 high clears everything between -0.4 and 3.2,
        // including the ground it stands on.
        if (hull.size() >= 3)
            rcMarkConvexPolyArea(&ctx, poly.data(), static_cast<int>(hull.size()),
                                 ymin - cfg.ch * 2, ymax + cfg.ch, RC_NULL_AREA, *chf);
    }
    // The regions grow along this distance field, so it must be built first.
    if (!rcBuildDistanceField(&ctx, *chf)) return fail("cannot build the distance field");
    if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
        return fail("cannot build regions");

    std::unique_ptr<rcContourSet, Freer> contours(rcAllocContourSet());
    if (!rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
        return fail("cannot build contours");
    std::unique_ptr<rcPolyMesh, Freer> pmesh(rcAllocPolyMesh());
    if (!rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *pmesh))
        return fail("cannot build polygons");
    std::unique_ptr<rcPolyMeshDetail, Freer> dmesh(rcAllocPolyMeshDetail());
    if (!rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError,
                               *dmesh))
        return fail("cannot build the detail mesh");
    // Checked before packing, so that an empty result gets its own message.
    if (pmesh->npolys == 0) return fail("nothing is walkable");
    // Recast leaves the flags at zero, and default queries would then find no polygon at all.
    for (int i = 0; i < pmesh->npolys; ++i)
        pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // These three are in world units, unlike the cell counts in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    // Lets box queries such as findNearestPoly descend a tree instead of testing every polygon.
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize))
        return fail("cannot pack the mesh (too many vertices?)");

    // Stored before unpacking, because the mesh then owns the buffer and writes its links into it,
    // and a refused tile is freed.
    storeNavCache(key, {data, static_cast<std::size_t>(dataSize)});
    out = unpackNavMesh(data, dataSize);
    if (!out) return fail("cannot initialise the mesh");

    report.ok = true;
    report.polygons = pmesh->npolys;
    report.triangles = static_cast<int>(out->triangulation.indices.size() / 3);
    report.milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
            .count();
    return out;
}

}  // namespace engine::detail
