// The walkable mesh's copy in the data folder. Whatever is wrong with the file, the
// build starts on a freshly built mesh, the very one an empty folder gives, says so
// once, and writes the file whole again.

#include <DetourNavMesh.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <random>

#include "engine/core/Log.h"
#include "engine/core/Storage.h"
#include "engine/nav/NavMeshCache.h"
#include "tests/engine/nav/NavFixture.h"

namespace engine::test {
namespace {

using Bytes = std::vector<unsigned char>;
using detail::NavCacheHeader;
// The cache header sits at offset 0 and the tile follows it directly, so a field of Detour's own
// header is at kTile plus its offset in dtMeshHeader.
constexpr std::size_t kTile = sizeof(NavCacheHeader);  // where the Detour tile starts

// T sets how many bytes are overwritten, so a value must have the width of the field it replaces:
// a uint16_t for a polygon's vertex index, an int for a count. A fatal gtest assertion can only
// leave a void function, so a bad offset fails the test and skips the copy, but the caller carries
// on.
template <typename T>
void put(Bytes& b, std::size_t offset, T value) {
    ASSERT_LE(offset + sizeof(T), b.size());
    std::memcpy(b.data() + offset, &value, sizeof(T));
}
// Copies the bytes out, since a vector of bytes holds no T to point at. Nothing checks the range
// here: the caller must know that offset + sizeof(T) lies within the file.
template <typename T>
T get(const Bytes& b, std::size_t offset) {
    T value{};
    std::memcpy(&value, b.data() + offset, sizeof(T));
    return value;
}

// Where the tile's arrays start in a file, as Detour lays them out after its header.
struct Layout {
    // Byte offsets from the start of the file, cache header included, so put and get take them as
    // they are.
    std::size_t polys, detailMeshes, detailTris, bvTree;
};
// Believes the counts in the tile's header, so it must be given an undamaged file. The sums follow
// Detour's order: header, vertices, polygons, links, detail meshes, detail vertices, detail
// triangles, tree.
Layout layoutOf(const Bytes& file) {
    const auto h = get<dtMeshHeader>(file, kTile);
    auto n = [](int count) { return static_cast<std::size_t>(count); };
    Layout l{};
    // A vertex is three floats, hence 12 bytes. The detail vertices further down are counted the
    // same way.
    l.polys = kTile + sizeof(dtMeshHeader) + 12 * n(h.vertCount);
    // The links take up room between the polygons and the detail meshes. Leaving them out would
    // put the three later offsets too low.
    l.detailMeshes = l.polys + sizeof(dtPoly) * n(h.polyCount) + sizeof(dtLink) * n(h.maxLinkCount);
    l.detailTris =
        l.detailMeshes + sizeof(dtPolyDetail) * n(h.detailMeshCount) + 12 * n(h.detailVertCount);
    // A detail triangle is four bytes, and the sum is rounded up to a multiple of four as Detour
    // aligns its arrays: 5 triangles give (20 + 3) & ~3 = 20.
    l.bvTree = l.detailTris + ((4 * n(h.detailTriCount) + 3) & ~std::size_t{3});
    return l;
}

// The offset counts from the start of the file. Offset and value are captured by copy, so the
// returned function can be kept in a table and run later.
template <typename T>
std::function<void(Bytes&)> field(std::size_t offset, T value) {
    return [=](Bytes& b) { put(b, offset, value); };
}
// The offset counts from the start of the tile's header. The value goes in as an int, so this
// suits four-byte fields; a float field can be given its bit pattern.
std::function<void(Bytes&)> tileField(std::size_t offset, int value) {
    return field(kTile + offset, value);
}
// Calls `to` with the present size to get the new one. A smaller size drops the tail, a larger one
// is filled with 0x5a.
std::function<void(Bytes&)> resize(std::function<std::size_t(std::size_t)> to) {
    return [=](Bytes& b) { b.resize(to(b.size()), 0x5a); };
}
// `count` bytes flipped at random places from `from` on, the same places every run.
std::function<void(Bytes&)> flip(int count, std::size_t from, unsigned seed) {
    // The generator is made inside the function, so running it again picks the same places. `from`
    // must be below the file's size, as the range ends at its last byte.
    return [=](Bytes& b) {
        std::mt19937 random(seed);
        std::uniform_int_distribution<std::size_t> where(from, b.size() - 1);
        // The mask is 1 to 255, never 0, so each step does change the byte it hits. A place drawn
        // twice is changed twice.
        for (int i = 0; i < count; ++i)
            b[where(random)] ^= static_cast<unsigned char>(1 + random() % 255);
    };
}

// Damage, then the file's own header made right again (length, polygons, checksum),
// so only the checks of the Detour tile stand between it and Detour.
std::function<void(Bytes&)> resigned(std::function<void(Bytes&)> damage) {
    // The damage must stay behind the cache header: the key is read back from the damaged bytes,
    // and everything from kTile on is packed under a new header. The file must keep at least kTile
    // bytes, or the length subtraction would wrap round.
    return [=](Bytes& b) {
        damage(b);
        const auto key = get<std::uint64_t>(b, offsetof(NavCacheHeader, key));
        b = detail::packNavCache(key, {b.data() + kTile, b.size() - kTile});
    };
}

// One row of the damage table: the name shown when a check fails, and the change made to a copy of
// the good file.
struct Damage {
    const char* what;
    std::function<void(Bytes&)> apply;
};

// Gives each test its own data folder and a small arena with two buildings. A test builds once to
// get a cache file, then uses read and write to swap its bytes between builds.
class CacheTest : public NavFixture {
protected:
    // The folder is emptied first, so a file left by a run that died cannot be loaded by the first
    // build. The data folder is set before anything is built.
    CacheTest() {
        std::filesystem::remove_all(dir);
        Storage::setDataDir(dir);
        ground({0, 0, 0}, 40, 40);
        building({5, 0, 5}, {10, 6, 10});
        building({-10, 0, -8}, {4, 3, 12});
    }
    ~CacheTest() override { std::filesystem::remove_all(dir); }

    // The name is found by extension, so the tests need not know how it is made. It takes the
    // first match, which counts on one cache file in the folder; with none, the path is empty.
    std::filesystem::path cacheFile() const {
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            if (entry.path().extension() == ".bin") return entry.path();
        return {};
    }
    Bytes read() const {
        std::ifstream in(cacheFile(), std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    // Overwrites the file a build has already left, under the same name, so the next build finds
    // the damage where it looks. Truncating matters for the cut files, which would otherwise keep
    // their old tail.
    void write(const Bytes& bytes) const {
        std::ofstream out(cacheFile(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    // Warnings about the cache since the last call.
    static int cacheWarnings() {
        // Each line holding both marks adds 1. Taking the lines also uses them up, so calling this
        // and dropping the result starts a fresh count.
        int n = 0;
        for (const std::string& line : Log::takeCaptured())
            n += line.find("[nav]") != std::string::npos &&
                 line.find("navmesh-") != std::string::npos;
        return n;
    }

    // One folder a test: ctest runs them side by side.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        (std::string("crush-nav-damaged-cache-") +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
};

TEST_F(CacheTest, EveryDamagedFileIsBuiltAgainAndWrittenWhole) {
    // Built in an empty folder, so this cannot come from a file. Its report, its triangulation and
    // the file it writes are what each damaged run is compared with.
    const NavBuildReport built = nav.buildFromWorld();
    ASSERT_TRUE(built.ok);
    ASSERT_FALSE(built.fromCache);
    const NavMeshTriangulation mesh = nav.CalculateTriangulation();
    const Bytes good = read();
    // Makes sure the tile's header is there before get and layoutOf read it unchecked.
    ASSERT_GT(good.size(), kTile + sizeof(dtMeshHeader));
    const auto tile = get<dtMeshHeader>(good, kTile);
    // The tree rows below need real nodes to spoil.
    ASSERT_GT(tile.bvNodeCount, 1);
    const Layout at = layoutOf(good);
    const int nan = 0x7fc00000;  // the bits of a quiet NaN

    // The layout before the checksum: magic, version, key, polygons, size, the tile.
    Bytes oldFormat(good.begin(), good.begin() + 24);
    // Magic 4, version 4, key 8, polygons 4 and size 4 make the 24 bytes copied above; the version
    // at offset 4 becomes 1, and the tile follows without a checksum.
    put(oldFormat, 4, std::uint32_t{1});
    oldFormat.insert(oldFormat.end(), good.begin() + kTile, good.end());

    // The rows up to the signed ones leave the file's header at odds with its contents or with the
    // build. Several capture good, at and tile by reference, so the table must not outlive them.
    const Damage damages[] = {
        {"size field +1",
         [&](Bytes& b) {
             put(b, offsetof(NavCacheHeader, dataSize), static_cast<int>(good.size() - kTile + 1));
         }},
        {"size field -1",
         [&](Bytes& b) {
             put(b, offsetof(NavCacheHeader, dataSize), static_cast<int>(good.size() - kTile - 1));
         }},
        {"size field huge", field(offsetof(NavCacheHeader, dataSize), 0x7fffffff)},
        {"size field negative", field(offsetof(NavCacheHeader, dataSize), -16)},
        {"polygons 100000", field(offsetof(NavCacheHeader, polygons), 100000)},
        {"polygons -16", field(offsetof(NavCacheHeader, polygons), -16)},
        {"tile polygons 100000", tileField(offsetof(dtMeshHeader, polyCount), 100000)},
        {"tile polygons -16", tileField(offsetof(dtMeshHeader, polyCount), -16)},
        {"50 bytes of the mesh flipped", flip(50, kTile, 1)},
        {"50 bytes anywhere flipped", flip(50, 0, 2)},
        {"one bit flipped", [](Bytes& b) { b[b.size() / 2] ^= 0x10; }},
        {"checksum wrong", [](Bytes& b) { b[offsetof(NavCacheHeader, checksum)] ^= 1; }},
        {"empty", resize([](std::size_t) { return 0; })},
        {"cut inside the header", resize([](std::size_t) { return 10; })},
        {"header only", resize([](std::size_t) { return kTile; })},
        {"cut inside the tile's header", resize([](std::size_t) { return kTile + 20; })},
        {"cut in half", resize([](std::size_t n) { return n / 2; })},
        {"last byte missing", resize([](std::size_t n) { return n - 1; })},
        {"one byte more", resize([](std::size_t n) { return n + 1; })},
        {"old format", [&](Bytes& b) { b = oldFormat; }},
        {"format version 99", field(offsetof(NavCacheHeader, version), std::uint32_t{99})},
        {"not a cache", field(offsetof(NavCacheHeader, magic), std::uint32_t{0x474e5089})},
        {"another layout's key", [](Bytes& b) { b[offsetof(NavCacheHeader, key)] ^= 0xff; }},
        // Past the file's checks: what Detour would walk.
        {"signed: tile polygons 100000",
         resigned(tileField(offsetof(dtMeshHeader, polyCount), 100000))},
        {"signed: tile polygons -16", resigned(tileField(offsetof(dtMeshHeader, polyCount), -16))},
        {"signed: tile polygons one fewer",
         resigned(tileField(offsetof(dtMeshHeader, polyCount), tile.polyCount - 1))},
        {"signed: 2^30 polygons and detail meshes",  // found by the fuzzer
         resigned([](Bytes& b) {
             // At 32 bytes a polygon and 12 a detail mesh, 2^30 of them take 2^35 and 3 * 2^32
             // bytes, both 0 in 32-bit arithmetic. The three fields change together so that they
             // still agree with one another.
             put(b, kTile + offsetof(dtMeshHeader, polyCount), 1 << 30);
             put(b, kTile + offsetof(dtMeshHeader, detailMeshCount), 1 << 30);
             put(b, kTile + offsetof(dtMeshHeader, offMeshBase), 1 << 30);
         })},
        {"signed: tile polygons 0", resigned(tileField(offsetof(dtMeshHeader, polyCount), 0))},
        {"signed: vertices +1",
         resigned(tileField(offsetof(dtMeshHeader, vertCount), tile.vertCount + 1))},
        {"signed: vertices 2^30", resigned(tileField(offsetof(dtMeshHeader, vertCount), 1 << 30))},
        {"signed: no links", resigned(tileField(offsetof(dtMeshHeader, maxLinkCount), 0))},
        {"signed: detail meshes -1",
         resigned(tileField(offsetof(dtMeshHeader, detailMeshCount), tile.detailMeshCount - 1))},
        {"signed: detail triangles +1",
         resigned(tileField(offsetof(dtMeshHeader, detailTriCount), tile.detailTriCount + 1))},
        {"signed: tree nodes +1",
         resigned(tileField(offsetof(dtMeshHeader, bvNodeCount), tile.bvNodeCount + 1))},
        {"signed: an off-mesh link",
         resigned(tileField(offsetof(dtMeshHeader, offMeshConCount), 1))},
        {"signed: Detour magic", resigned(tileField(offsetof(dtMeshHeader, magic), 0))},
        {"signed: Detour version", resigned(tileField(offsetof(dtMeshHeader, version), 6))},
        {"signed: another tile", resigned(tileField(offsetof(dtMeshHeader, x), 3))},
        {"signed: NaN bounds", resigned(tileField(offsetof(dtMeshHeader, bmin), nan))},
        {"signed: huge quantisation",
         resigned(field(kTile + offsetof(dtMeshHeader, bvQuantFactor), 1e30f))},
        {"signed: a NaN vertex", resigned(field(kTile + sizeof(dtMeshHeader), nan))},
        {"signed: a vertex far away", resigned(field(kTile + sizeof(dtMeshHeader), 1e9f))},
        {"signed: polygon names vertex 65535",
         resigned(field(at.polys + offsetof(dtPoly, verts), std::uint16_t{0xffff}))},
        {"signed: polygon of 200 corners",
         resigned(field(at.polys + offsetof(dtPoly, vertCount), std::uint8_t{200}))},
        {"signed: polygon of 2 corners",
         resigned(field(at.polys + offsetof(dtPoly, vertCount), std::uint8_t{2}))},
        {"signed: neighbour out of range",
         resigned(field(at.polys + offsetof(dtPoly, neis), std::uint16_t{0x7fff}))},
        {"signed: an off-mesh polygon",
         resigned(field(at.polys + offsetof(dtPoly, areaAndtype), std::uint8_t{0x41}))},
        {"signed: detail mesh past the end",
         resigned(field(at.detailMeshes + offsetof(dtPolyDetail, triBase), 0x7fffffffu))},
        {"signed: detail triangle names vertex 255", resigned([&](Bytes& b) {
             // Goes to the first polygon's first detail triangle, whose first three bytes are
             // corner indices, and makes the first index 255.
             b[at.detailTris + 4 * get<dtPolyDetail>(b, at.detailMeshes).triBase] = 255;
         })},
        {"signed: a polygon without boundary edges",  // found by the fuzzer
         resigned([&](Bytes& b) {
             // The fourth byte of a detail triangle holds its edge flags. Clearing it on all of
             // the first polygon's triangles leaves no edge marked as lying on the polygon's
             // boundary.
             const auto d = get<dtPolyDetail>(b, at.detailMeshes);
             for (std::size_t t = 0; t < d.triCount; ++t)
                 b[at.detailTris + 4 * (d.triBase + t) + 3] = 0;
         })},
        {"signed: tree leaf past the polygons", resigned([&](Bytes& b) {
             // In Detour's tree a node with i of 0 or more is a leaf naming a polygon, while a
             // negative i says how many nodes to skip. This row spoils a leaf, the two after it
             // spoil the skip in the first node; the lowest int has no positive counterpart.
             for (int n = 0; n < tile.bvNodeCount; ++n) {
                 const std::size_t node =
                     at.bvTree + sizeof(dtBVNode) * static_cast<std::size_t>(n);
                 if (get<dtBVNode>(b, node).i >= 0) {
                     // Polygons are numbered from 0, so polyCount is the first number past the
                     // end. Returning here leaves the other leaves as they were.
                     put(b, node + offsetof(dtBVNode, i), tile.polyCount);
                     return;
                 }
             }
         })},
        {"signed: tree skips past the end",
         resigned(field(at.bvTree + offsetof(dtBVNode, i), -(tile.bvNodeCount + 1)))},
        {"signed: tree skips 2^31 nodes",
         resigned(field(at.bvTree + offsetof(dtBVNode, i), std::numeric_limits<int>::min()))},
    };

    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        // Each row starts from the good bytes, so damage does not add up from one row to the next.
        Bytes damaged = good;
        d.apply(damaged);
        // Catches a row that did nothing, for instance if no leaf was found; without this the file
        // would load and the failure below would mislead.
        ASSERT_NE(damaged, good);
        // The warnings are dropped right after this, so the count further down belongs to the
        // coming build alone.
        write(damaged);
        (void)cacheWarnings();

        const NavBuildReport r = nav.buildFromWorld();
        ASSERT_TRUE(r.ok);
        EXPECT_FALSE(r.fromCache);
        // Refusing the file is not enough: the mesh built in its place must match the first one in
        // polygons, indices and vertices.
        EXPECT_EQ(r.polygons, built.polygons);
        EXPECT_EQ(nav.CalculateTriangulation().indices, mesh.indices);
        EXPECT_EQ(nav.CalculateTriangulation().vertices, mesh.vertices);
        EXPECT_EQ(cacheWarnings(), 1);
        // Written whole again: the next build loads it, with nothing to say.
        EXPECT_EQ(read(), good);
        // A second build with nothing touched shows that the rewritten file is accepted, not
        // merely equal in bytes.
        EXPECT_TRUE(nav.buildFromWorld().fromCache);
        EXPECT_EQ(cacheWarnings(), 0);
    }
}

// Bytes flipped in the tile of a file whose header is then made right: some make a
// mesh Detour can walk (another shape, or the same), the rest are refused; none may
// reach past the tile, here or in a path over what loaded.
TEST_F(CacheTest, SignedFilesWithFlippedBytesNeverReachPastTheMesh) {
    ASSERT_TRUE(nav.buildFromWorld().ok);
    const Bytes good = read();
    int refused = 0;
    // Seeds divisible by 3 flip 50 bytes, the others 4: 20 heavy runs and 40 light ones, the light
    // ones having the better chance of passing the checks.
    for (unsigned seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE(seed);
        Bytes damaged = good;
        resigned(flip(seed % 3 == 0 ? 50 : 4, kTile, seed))(damaged);
        write(damaged);
        // The build must succeed either way, from the file if it passes or from the world if not;
        // fromCache tells which.
        const NavBuildReport r = nav.buildFromWorld();
        ASSERT_TRUE(r.ok);
        refused += !r.fromCache;
        // The car is sent from one corner area to the opposite one, past the buildings, to make
        // Detour walk the mesh. The result is ignored, since a changed mesh may have no such path.
        NavMeshAgent* car = agent({-15, 0, -15});
        (void)car->setDestination({15, 0, 15});
        frames(30);
        // The car is removed and a frame run before the next seed, so cars do not pile up over the
        // 60 rounds.
        engine.world().destroy(&car->gameObject());
        frames(1);
    }
    // If no file had been refused, the flips would have shown nothing about the checks.
    EXPECT_GT(refused, 0);
    (void)cacheWarnings();
}

// A file that cannot be put right (a folder that takes no writes, another copy of the
// game writing the same damage back) is refused at every build but said only once.
TEST_F(CacheTest, TheSameDamageIsSaidOnce) {
    ASSERT_TRUE(nav.buildFromWorld().ok);
    Bytes damaged = read();
    // Flipped without making the header right again, so the checksum no longer fits the tile.
    flip(50, kTile, 7)(damaged);
    (void)cacheWarnings();
    for (int i = 0; i < 3; ++i) {
        // Written again each round because the build before it has replaced the damage with a
        // whole file.
        write(damaged);
        const NavBuildReport r = nav.buildFromWorld();
        EXPECT_TRUE(r.ok);
        EXPECT_FALSE(r.fromCache);
    }
    // Counted after the loop: three refusals, one warning.
    EXPECT_EQ(cacheWarnings(), 1);
}

}  // namespace
}  // namespace engine::test
