#pragma once
// Private to engine/nav: the data folder's copy of a built walkable mesh.
//
// A built mesh is kept beside the save as "navmesh-KEY.bin", KEY a hash of everything
// the build reads (the settings and every box), so the next start with the same arena
// loads it in a millisecond instead of voxelising it again. A file is a NavCacheHeader
// and then the packed Detour tile, the rest of the file.
//
// Anyone can damage a file in the data folder, and Detour walks a tile's arrays by the
// counts in the tile's own header without checking them against anything. So nothing
// reaches Detour before the file has shown that its length matches its header, that
// its checksum matches its tile, and that every count and index of the tile stays
// inside the tile (checkDetourTile). A file that fails is built again and written over,
// with one warning; a file of another format version is simply built again.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/nav/NavMeshData.h"

namespace engine::detail {

// Bump whenever the build changes what it makes or the file layout changes: files of
// another version are built again.
inline constexpr std::uint32_t kNavCacheVersion = 2;
inline constexpr std::uint32_t kNavCacheMagic = 0x4e41564d;  // "NAVM"
// Longer files are not read at all (the 316 x 316 city's mesh is well under 1 MiB).
inline constexpr std::int64_t kNavCacheMaxBytes = 64 << 20;

// The start of a file, in the machine's byte order (the file never leaves it).
struct NavCacheHeader {
    std::uint32_t magic = kNavCacheMagic;
    std::uint32_t version = kNavCacheVersion;
    std::uint64_t key = 0;       // navCacheKey of the build
    std::int32_t polygons = 0;   // as the tile's own header says
    std::int32_t dataSize = 0;   // bytes of the tile: the rest of the file
    std::uint64_t checksum = 0;  // FNV-1a of the tile's bytes
};
static_assert(sizeof(NavCacheHeader) == 32, "no padding in the file header");

// What a file is worth.
struct NavCacheCheck {
    bool ok = false;
    bool otherVersion = false;  // a file of another format: built again without a warning
    std::string why;            // what is wrong, when !ok
};

std::uint64_t navCacheKey(const NavMeshSettings& settings, const std::vector<NavBoxInput>& boxes);
std::string navCacheFileName(std::uint64_t key);

// A whole file (header and tile) for a packed tile; the polygon count is the tile's.
std::vector<unsigned char> packNavCache(std::uint64_t key, std::span<const unsigned char> tile);

// "" when a packed tile is one Detour can take and walk safely: every count of its
// header matches the bytes there are, and every index of its polygons, detail meshes
// and bounding-volume tree stays inside its arrays. Otherwise what is wrong.
std::string checkDetourTile(std::span<const unsigned char> tile);
// Checks a whole file's bytes as the cache of the build `key`.
NavCacheCheck checkNavCache(std::span<const unsigned char> file, std::uint64_t key);
// The mesh of a file's bytes when checkNavCache (and then Detour) accepts them, with
// `check` saying why not otherwise. Touches no file and logs nothing.
std::unique_ptr<NavMeshData> meshFromNavCache(std::span<const unsigned char> file,
                                              std::uint64_t key, NavCacheCheck& check);

// The cached mesh of `key` from the data folder, or nullptr when there is none or it
// is refused (a refused file is logged once per run).
std::unique_ptr<NavMeshData> loadNavCache(std::uint64_t key);
// Writes a packed tile to the data folder; a failure only means the next start builds.
void storeNavCache(std::uint64_t key, std::span<const unsigned char> tile);

// Meshes made ahead of time (Navigation::addBakedMesh), each a whole file's bytes
// that last as long as the process. Safe from any thread.
void addBakedNavMesh(std::span<const unsigned char> file);
// The baked mesh of `key`, or nullptr when none was baked for that build (or, a bake
// step's bug, the bytes are refused: logged once).
std::unique_ptr<NavMeshData> loadBakedNavMesh(std::uint64_t key);

}  // namespace engine::detail
