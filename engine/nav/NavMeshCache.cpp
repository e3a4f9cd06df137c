#include "engine/nav/NavMeshCache.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>

#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Storage.h"

namespace engine::detail {
namespace {

struct Hasher {
    std::uint64_t h = 1469598103934665603ULL;  // FNV-1a
    void bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i)
            h = (h ^ b[i]) * 1099511628211ULL;
    }
    void f(float v) { bytes(&v, sizeof v); }
};

std::uint64_t checksumOf(std::span<const unsigned char> bytes) {
    Hasher h;
    h.bytes(bytes.data(), bytes.size());
    return h.h;
}

// A value of type T at `offset`, copied out: the bytes of a file or of the fuzzer need
// not be aligned for T.
template <typename T>
T at(std::span<const unsigned char> bytes, std::int64_t offset) {
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

std::int64_t align4(std::int64_t n) {
    return (n + 3) & ~std::int64_t{3};
}

bool finite(const float* v, int n) {
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(v[i])) return false;
    return true;
}

// Where each array of a tile starts, in the order Detour lays them out after the
// header (dtCreateNavMeshData packs them, dtNavMesh::addTile walks them the same way).
struct TileLayout {
    std::int64_t verts, polys, links, detailMeshes, detailVerts, detailTris, bvTree, offMesh, end;
};

TileLayout layoutOf(const dtMeshHeader& h) {
    TileLayout l{};
    l.verts = align4(sizeof(dtMeshHeader));
    l.polys = l.verts + align4(std::int64_t{12} * h.vertCount);
    l.links = l.polys + align4(std::int64_t{sizeof(dtPoly)} * h.polyCount);
    l.detailMeshes = l.links + align4(std::int64_t{sizeof(dtLink)} * h.maxLinkCount);
    l.detailVerts = l.detailMeshes + align4(std::int64_t{sizeof(dtPolyDetail)} * h.detailMeshCount);
    l.detailTris = l.detailVerts + align4(std::int64_t{12} * h.detailVertCount);
    l.bvTree = l.detailTris + align4(std::int64_t{4} * h.detailTriCount);
    l.offMesh = l.bvTree + align4(std::int64_t{sizeof(dtBVNode)} * h.bvNodeCount);
    l.end = l.offMesh + align4(std::int64_t{sizeof(dtOffMeshConnection)} * h.offMeshConCount);
    return l;
}

// The tile's header fields: Detour's format, one tile at (0, 0, 0) as our build makes
// it, no off-mesh connections, bounds a query can quantise into 16 bits.
std::string checkTileHeader(const dtMeshHeader& h) {
    if (h.magic != DT_NAVMESH_MAGIC) return "not a Detour tile";
    if (h.version != DT_NAVMESH_VERSION)
        return fmt::format("Detour tile version {} (this build reads {})", h.version,
                           DT_NAVMESH_VERSION);
    if (h.x != 0 || h.y != 0 || h.layer != 0) return "a tile other than the one at (0, 0, 0)";
    for (const int count : {h.polyCount, h.vertCount, h.maxLinkCount, h.detailMeshCount,
                            h.detailVertCount, h.detailTriCount, h.bvNodeCount, h.offMeshConCount})
        if (count < 0) return fmt::format("a negative count ({})", count);
    if (h.polyCount == 0) return "no polygons";
    if (h.vertCount > 0xffff) return fmt::format("{} vertices (at most 65535)", h.vertCount);
    // Detour writes the last link's end mark without looking at the count.
    if (h.maxLinkCount == 0) return "no room for links";
    if (h.detailMeshCount != h.polyCount)
        return fmt::format("{} detail meshes for {} polygons", h.detailMeshCount, h.polyCount);
    if (h.offMeshConCount != 0 || h.offMeshBase != h.polyCount) return "off-mesh connections";
    if (h.bvNodeCount != 0 && h.bvNodeCount > std::int64_t{2} * h.polyCount)
        return fmt::format("{} tree nodes for {} polygons", h.bvNodeCount, h.polyCount);
    const float agent[3] = {h.walkableHeight, h.walkableRadius, h.walkableClimb};
    if (!finite(agent, 3) || !finite(h.bmin, 3) || !finite(h.bmax, 3) ||
        !std::isfinite(h.bvQuantFactor))
        return "a number that is not finite";
    for (int k = 0; k < 3; ++k) {
        // The mesh is a tile of an arena; the bounds make the tile grid, whose cell a
        // query finds by dividing by the tile's width.
        if (std::abs(h.bmin[k]) > 1e6f || std::abs(h.bmax[k]) > 1e6f) return "bounds out of range";
        if (h.bmax[k] < h.bmin[k] || (k != 1 && h.bmax[k] - h.bmin[k] < 0.01f))
            return "empty bounds";
        // A query quantises its box into the tile's bounds as 16-bit numbers.
        if (!(h.bvQuantFactor > 0.0f) || (h.bmax[k] - h.bmin[k]) * h.bvQuantFactor > 65000.0f)
            return "a quantisation that does not fit in 16 bits";
    }
    return {};
}

bool insideBounds(const float* v, const dtMeshHeader& h) {
    // Detail heights are sampled from the voxels; allow a world unit either way.
    constexpr float kSlack = 1.0f;
    for (int k = 0; k < 3; ++k)
        if (!std::isfinite(v[k]) || v[k] < h.bmin[k] - kSlack || v[k] > h.bmax[k] + kSlack)
            return false;
    return true;
}

}  // namespace

std::uint64_t navCacheKey(const NavMeshSettings& s, const std::vector<NavBoxInput>& boxes) {
    Hasher h;
    h.bytes(&kNavCacheVersion, sizeof kNavCacheVersion);
    for (float v : {s.cellSize, s.cellHeight, s.agentHeight, s.agentRadius, s.agentMaxClimb,
                    s.agentMaxSlope, s.regionMinSize, s.regionMergeSize, s.edgeMaxLength,
                    s.edgeMaxError, s.detailSampleDistance, s.detailSampleMaxError})
        h.f(v);
    for (const NavBoxInput& b : boxes) {
        for (const Vec3& c : b.corners) {
            h.f(c.x);
            h.f(c.y);
            h.f(c.z);
        }
        const unsigned char ground = b.ground ? 1 : 0;
        h.bytes(&ground, 1);
    }
    return h.h;
}

std::string navCacheFileName(std::uint64_t key) {
    return fmt::format("navmesh-{:016x}.bin", key);
}

std::vector<unsigned char> packNavCache(std::uint64_t key, std::span<const unsigned char> tile) {
    NavCacheHeader header;
    header.key = key;
    header.polygons = tile.size() >= sizeof(dtMeshHeader) ? at<dtMeshHeader>(tile, 0).polyCount : 0;
    header.dataSize = static_cast<std::int32_t>(tile.size());
    header.checksum = checksumOf(tile);
    std::vector<unsigned char> file(sizeof header + tile.size());
    std::memcpy(file.data(), &header, sizeof header);
    if (!tile.empty()) std::memcpy(file.data() + sizeof header, tile.data(), tile.size());
    return file;
}

std::string checkDetourTile(std::span<const unsigned char> tile) {
    const auto size = static_cast<std::int64_t>(tile.size());
    if (size < static_cast<std::int64_t>(sizeof(dtMeshHeader)))
        return fmt::format("a tile of {} bytes, shorter than its header", size);
    const auto h = at<dtMeshHeader>(tile, 0);
    if (std::string why = checkTileHeader(h); !why.empty()) return why;
    const TileLayout l = layoutOf(h);
    if (l.end != size)
        return fmt::format("the tile's counts make {} bytes, the tile has {}", l.end, size);

    for (int i = 0; i < h.vertCount; ++i) {
        const auto v = at<std::array<float, 3>>(tile, l.verts + std::int64_t{12} * i);
        if (!insideBounds(v.data(), h)) return fmt::format("vertex {} outside the bounds", i);
    }
    for (int i = 0; i < h.detailVertCount; ++i) {
        const auto v = at<std::array<float, 3>>(tile, l.detailVerts + std::int64_t{12} * i);
        if (!insideBounds(v.data(), h))
            return fmt::format("detail vertex {} outside the bounds", i);
    }
    for (int i = 0; i < h.polyCount; ++i) {
        const auto p = at<dtPoly>(tile, l.polys + std::int64_t{sizeof(dtPoly)} * i);
        if (p.vertCount < 3 || p.vertCount > DT_VERTS_PER_POLYGON)
            return fmt::format("polygon {} has {} corners", i, p.vertCount);
        if (p.getType() != DT_POLYTYPE_GROUND) return fmt::format("polygon {} is not ground", i);
        for (int j = 0; j < p.vertCount; ++j) {
            if (p.verts[j] >= h.vertCount)
                return fmt::format("polygon {} names vertex {} of {}", i, p.verts[j], h.vertCount);
            // A neighbour is a polygon index + 1, 0 for a wall, or a link to another tile
            // (of which there are none).
            const unsigned nei = p.neis[j];
            if (nei != 0 && !(nei & DT_EXT_LINK) && nei - 1 >= static_cast<unsigned>(h.polyCount))
                return fmt::format("polygon {} names neighbour {} of {}", i, nei - 1, h.polyCount);
        }
        const auto d =
            at<dtPolyDetail>(tile, l.detailMeshes + std::int64_t{sizeof(dtPolyDetail)} * i);
        if (std::int64_t{d.vertBase} + d.vertCount > h.detailVertCount ||
            std::int64_t{d.triBase} + d.triCount > h.detailTriCount)
            return fmt::format("detail mesh {} reaches past the detail arrays", i);
        // A point beside the polygon is moved onto the nearest of its boundary edges:
        // Detour takes for granted that one of its triangles has one (the 4th byte of
        // a triangle holds two flag bits an edge).
        constexpr unsigned kAnyBoundaryEdge =
            DT_DETAIL_EDGE_BOUNDARY | DT_DETAIL_EDGE_BOUNDARY << 2 | DT_DETAIL_EDGE_BOUNDARY << 4;
        bool boundary = false;
        for (int t = 0; t < d.triCount; ++t) {
            const auto tri = at<std::array<unsigned char, 4>>(
                tile, l.detailTris + 4 * (std::int64_t{d.triBase} + t));
            for (int k = 0; k < 3; ++k)
                if (tri[static_cast<std::size_t>(k)] >= p.vertCount + d.vertCount)
                    return fmt::format("detail triangle {} of polygon {} names a missing vertex", t,
                                       i);
            boundary |= (tri[3] & kAnyBoundaryEdge) != 0;
        }
        if (!boundary) return fmt::format("polygon {} has no boundary in its detail mesh", i);
    }
    // The tree is walked front to back: a leaf names a polygon, any other node skips
    // forward over its subtree (by minus its index), never past the end.
    for (int n = 0; n < h.bvNodeCount; ++n) {
        const auto node = at<dtBVNode>(tile, l.bvTree + std::int64_t{sizeof(dtBVNode)} * n);
        if (node.i >= 0 ? node.i >= h.polyCount : n - std::int64_t{node.i} > h.bvNodeCount)
            return fmt::format("tree node {} points outside the tile", n);
    }
    return {};
}

NavCacheCheck checkNavCache(std::span<const unsigned char> file, std::uint64_t key) {
    NavCacheCheck check;
    auto refuse = [&](std::string why) {
        check.why = std::move(why);
        return check;
    };
    if (file.size() < sizeof(NavCacheHeader))
        return refuse(fmt::format("{} bytes, shorter than its header", file.size()));
    const auto header = at<NavCacheHeader>(file, 0);
    if (header.magic != kNavCacheMagic) return refuse("not a walkable-mesh cache");
    if (header.version != kNavCacheVersion) {
        check.otherVersion = true;
        return refuse(fmt::format("format version {} (this build writes {})", header.version,
                                  kNavCacheVersion));
    }
    if (header.key != key) return refuse("the cache of another layout");
    const std::span<const unsigned char> tile = file.subspan(sizeof header);
    if (header.dataSize < 0 || static_cast<std::size_t>(header.dataSize) != tile.size())
        return refuse(fmt::format("its header says {} bytes of mesh, the file has {}",
                                  header.dataSize, tile.size()));
    if (header.checksum != checksumOf(tile)) return refuse("the checksum does not match");
    if (std::string why = checkDetourTile(tile); !why.empty()) return refuse(std::move(why));
    if (header.polygons != at<dtMeshHeader>(tile, 0).polyCount)
        return refuse(fmt::format("its header says {} polygons, the mesh has {}", header.polygons,
                                  at<dtMeshHeader>(tile, 0).polyCount));
    check.ok = true;
    return check;
}

std::unique_ptr<NavMeshData> meshFromNavCache(std::span<const unsigned char> file,
                                              std::uint64_t key, NavCacheCheck& check) {
    check = checkNavCache(file, key);
    if (!check.ok) return nullptr;
    const std::span<const unsigned char> tile = file.subspan(sizeof(NavCacheHeader));
    auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(tile.size()), DT_ALLOC_PERM));
    if (!data) {
        check = {.why = "out of memory"};
        return nullptr;
    }
    std::memcpy(data, tile.data(), tile.size());
    auto mesh = unpackNavMesh(data, static_cast<int>(tile.size()));
    if (!mesh) check = {.why = "Detour refused the tile"};
    return mesh;
}

std::unique_ptr<NavMeshData> loadNavCache(std::uint64_t key) {
    if (!Storage::hasDataDir()) return nullptr;
    const std::string path = Storage::pathOf(navCacheFileName(key));
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return nullptr;
    const std::streamoff length = in.tellg();
    NavCacheCheck check;
    std::unique_ptr<NavMeshData> mesh;
    std::uint64_t content = 0;  // what the file held, to say each damage once
    if (length < 0 || length > kNavCacheMaxBytes) {
        check.why = fmt::format("{} bytes, longer than any mesh", static_cast<long long>(length));
    } else {
        std::vector<unsigned char> bytes(static_cast<std::size_t>(length));
        in.seekg(0);
        if (in.read(reinterpret_cast<char*>(bytes.data()), length)) {
            mesh = meshFromNavCache(bytes, key, check);
            if (!mesh) content = checksumOf(bytes);
        } else {
            check.why = "cannot be read";
        }
    }
    if (mesh) return mesh;

    // The caller builds the mesh again and writes the file over. Each damaged content
    // is said once a run, even when the folder takes no writes and every build of the
    // same arena finds it again.
    static std::mutex mutex;
    static std::set<std::pair<std::string, std::uint64_t>> said;
    const std::lock_guard lock(mutex);
    if (said.emplace(path, content).second) {
        if (check.otherVersion)
            logInfo("nav", "{} is of another version ({}): building the mesh again", path,
                    check.why);
        else
            logWarning("nav", "{} is damaged ({}): building the mesh again", path, check.why);
    }
    return nullptr;
}

void storeNavCache(std::uint64_t key, std::span<const unsigned char> tile) {
    if (!Storage::hasDataDir()) return;
    const std::string path = Storage::pathOf(navCacheFileName(key));
    if (path.empty()) return;
    // Two processes may share a data folder (parallel tests): each writes its own
    // temporary file and renames it over, so a reader sees one whole file or none.
    std::ostringstream temp;
    temp << path << "." << std::hash<std::thread::id>{}(std::this_thread::get_id()) << "." << key
         << ".tmp";
    {
        const std::vector<unsigned char> file = packNavCache(key, tile);
        std::ofstream out(temp.str(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(file.data()),
                  static_cast<std::streamsize>(file.size()));
        if (!out) {
            out.close();
            std::remove(temp.str().c_str());
            return;
        }
    }
    if (std::rename(temp.str().c_str(), path.c_str()) != 0) std::remove(temp.str().c_str());
}

namespace {

struct BakedMeshes {
    std::mutex mutex;
    std::vector<std::span<const unsigned char>> files;
    std::set<std::uint64_t> refused;
};

BakedMeshes& bakedMeshes() {
    static BakedMeshes baked;
    return baked;
}

}  // namespace

void addBakedNavMesh(std::span<const unsigned char> file) {
    BakedMeshes& baked = bakedMeshes();
    const std::lock_guard lock(baked.mutex);
    baked.files.push_back(file);
}

std::unique_ptr<NavMeshData> loadBakedNavMesh(std::uint64_t key) {
    BakedMeshes& baked = bakedMeshes();
    std::span<const unsigned char> file;
    {
        const std::lock_guard lock(baked.mutex);
        for (std::span<const unsigned char> f : baked.files)
            if (f.size() >= sizeof(NavCacheHeader) && at<NavCacheHeader>(f, 0).key == key) {
                file = f;
                break;
            }
    }
    if (file.empty()) return nullptr;
    // The same checks as a file of the data folder's: they cost a fraction of a
    // millisecond, and a bake step that went wrong then costs a build, not a crash.
    NavCacheCheck check;
    if (auto mesh = meshFromNavCache(file, key, check)) return mesh;
    const std::lock_guard lock(baked.mutex);
    if (baked.refused.insert(key).second)
        logWarning("nav", "the baked mesh {:016x} is refused ({}): building it", key, check.why);
    return nullptr;
}

}  // namespace engine::detail
