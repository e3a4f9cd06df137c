// Writes the seeds of the nav_cache fuzz target: the cache files our own mesh build
// writes for a few small arenas (open ground, buildings, a wall that splits the ground
// into two islands, a turned block, two grounds at different heights), so the fuzzer
// starts from real tiles. Usage: nav_cache_seeds DIR; the files are named as in a
// data folder ("navmesh-KEY.bin"). Small arenas keep each file a few kilobytes.

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Storage.h"
#include "engine/nav/NavMeshData.h"

namespace {

using engine::Vec3;
using engine::detail::NavBoxInput;

// A box standing on y = bottom, turned by `yaw` degrees about its centre.
NavBoxInput box(Vec3 center, Vec3 size, float bottom, bool ground, float yaw = 0.0f) {
    NavBoxInput b;
    b.ground = ground;
    const float c = std::cos(yaw * 0.0174533f), s = std::sin(yaw * 0.0174533f);
    for (int i = 0; i < 8; ++i) {
        const float x = (i & 1 ? 0.5f : -0.5f) * size.x;
        const float z = (i & 4 ? 0.5f : -0.5f) * size.z;
        b.corners[static_cast<std::size_t>(i)] = Vec3(
            center.x + c * x + s * z, i & 2 ? bottom + size.y : bottom, center.z - s * x + c * z);
    }
    return b;
}
NavBoxInput ground(float x, float z, float sizeX, float sizeZ, float top = 0.0f) {
    return box({x, 0, z}, {sizeX, 1, sizeZ}, top - 1.0f, true);
}
NavBoxInput building(float x, float z, float sizeX, float sizeZ, float yaw = 0.0f) {
    return box({x, 0, z}, {sizeX, 5, sizeZ}, 0.0f, false, yaw);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: nav_cache_seeds DIR\n");
        return 64;
    }
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    engine::Log::setStderrEnabled(false);
    engine::Storage::setDataDir(dir);

    const std::vector<std::vector<NavBoxInput>> arenas = {
        {ground(0, 0, 16, 16)},
        {ground(0, 0, 24, 24), building(4, 4, 6, 6)},
        {ground(0, 0, 30, 20), building(0, 0, 2, 24), building(-8, 4, 4, 4, 30.0f)},
        {ground(-10, 0, 12, 12), ground(10, 0, 12, 12, 2.0f)},
    };
    const engine::NavMeshSettings settings;
    int written = 0;
    for (const auto& boxes : arenas) {
        engine::NavBuildReport report;
        written += engine::detail::buildNavMesh(settings, boxes, report) != nullptr;
        if (!report.ok)
            std::fprintf(stderr, "nav_cache_seeds: an arena failed: %s\n", report.error.c_str());
    }
    std::fprintf(stderr, "nav_cache_seeds: %d files in %s\n", written, dir.string().c_str());
    return written == static_cast<int>(arenas.size()) ? 0 : 1;
}
