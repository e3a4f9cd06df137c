// Fuzz target: the walkable mesh's cache file. Any bytes, read as a whole file, must be
// refused or give a mesh, never a crash. Random bytes almost never get past the file's
// checksum, so the same bytes are tried a second time with the file's header made
// right (length, polygon count, checksum of what follows): that fuzzes the checks of
// the Detour tile itself. A mesh that loads is walked as a match would: the nearest
// point to a few places, and a path across it.
//
// Seeds are files our own build writes (NavCacheSeeds.cpp); the key the file names is
// taken as the expected one, so any layout's file is a fair start.

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>

#include "engine/core/Log.h"
#include "engine/nav/NavMeshCache.h"

namespace {

using engine::detail::NavCacheHeader;

// What a match does with a mesh: snap points onto it and find a path over it.
void walk(const engine::detail::NavMeshData& mesh) {
    const engine::NavMeshTriangulation& t = mesh.triangulation;
    if (t.vertices.empty()) return;
    dtQueryFilter filter;
    const float extents[3] = {4.0f, 4.0f, 4.0f};
    dtPolyRef ends[2] = {0, 0};
    float points[2][3] = {};
    for (int e = 0; e < 2; ++e) {
        const engine::Vec3 v = e == 0 ? t.vertices.front() : t.vertices.back();
        const float at[3] = {v.x, v.y, v.z};
        (void)mesh.query->findNearestPoly(at, extents, &filter, &ends[e], points[e]);
    }
    if (!ends[0] || !ends[1]) return;
    dtPolyRef path[64];
    int count = 0;
    if (dtStatusFailed(mesh.query->findPath(ends[0], ends[1], points[0], points[1], &filter, path,
                                            &count, 64)) ||
        count == 0)
        return;
    float straight[16 * 3];
    int corners = 0;
    (void)mesh.query->findStraightPath(points[0], points[1], path, count, straight, nullptr,
                                       nullptr, &corners, 16);
    float height = 0.0f;
    (void)mesh.query->getPolyHeight(ends[1], points[1], &height);
    if (mesh.mesh->decodePolyIdPoly(ends[0]) >= mesh.islands.size()) {
        std::fprintf(stderr, "a polygon of the mesh has no island\n");
        std::abort();
    }
}

void tryFile(std::span<const unsigned char> file, std::uint64_t key) {
    engine::detail::NavCacheCheck check;
    if (auto mesh = engine::detail::meshFromNavCache(file, key, check)) walk(*mesh);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        engine::Log::setStderrEnabled(false);
        return true;
    }();
    (void)ready;

    const std::span<const unsigned char> file(data, size);
    std::uint64_t key = 0;
    if (size >= sizeof(NavCacheHeader))
        std::memcpy(&key, data + offsetof(NavCacheHeader, key), sizeof key);
    tryFile(file, key);
    if (size >= sizeof(NavCacheHeader))
        tryFile(engine::detail::packNavCache(key, file.subspan(sizeof(NavCacheHeader))), key);

    (void)engine::Log::takeCaptured();
    return 0;
}
