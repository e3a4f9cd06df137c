// The city's ground, seen from above: every point from the city out to the fog has a
// face looking up, and the layers nobody can see (asphalt under the pavements, fields
// under the asphalt, pavement under a park's grass) are not there for the rasteriser
// to test.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/assets/CityArt.h"
#include "game/world/ArenaLayout.h"

namespace {

using engine::Vec3;

constexpr float kPavementTop = 0.25f, kAsphaltTop = 0.0f, kFieldsTop = -0.2f, kGrassTop = 0.3f;

// The faces of the ground meshes that look straight up, bucketed by 10-unit cells of
// the xz plane so that a point is tested against the few faces near it.
class TopFaces {
public:
    explicit TopFaces(const std::vector<engine::MeshPtr>& meshes) {
        for (const engine::MeshPtr& mesh : meshes) {
            const std::vector<engine::MeshVertex> v = mesh->vertices();
            const engine::PackedIndices& idx = mesh->indices();
            for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
                const Tri t{v[idx[i]].position, v[idx[i + 1]].position, v[idx[i + 2]].position};
                // Boxes are flat shaded: a face's vertices carry its normal.
                if (v[idx[i]].normal.y < 0.99f) continue;
                const float x0 = std::min({t.a.x, t.b.x, t.c.x}),
                            x1 = std::max({t.a.x, t.b.x, t.c.x});
                const float z0 = std::min({t.a.z, t.b.z, t.c.z}),
                            z1 = std::max({t.a.z, t.b.z, t.c.z});
                for (int cx = cell(x0); cx <= cell(x1); ++cx)
                    for (int cz = cell(z0); cz <= cell(z1); ++cz)
                        m_cells[index(cx, cz)].push_back(t);
            }
        }
    }

    // The heights of the up-facing faces over (x, z), highest first.
    std::vector<float> layersAt(float x, float z) const {
        std::vector<float> out;
        for (const Tri& t : m_cells[index(cell(x), cell(z))]) {
            auto side = [&](Vec3 p, Vec3 q) {
                return (q.x - p.x) * (z - p.z) - (q.z - p.z) * (x - p.x);
            };
            const float s0 = side(t.a, t.b), s1 = side(t.b, t.c), s2 = side(t.c, t.a);
            const bool inside = (s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0);
            if (inside && std::find(out.begin(), out.end(), t.a.y) == out.end())
                out.push_back(t.a.y);
        }
        std::sort(out.rbegin(), out.rend());
        return out;
    }

private:
    struct Tri {
        Vec3 a, b, c;
    };
    static constexpr int kCells = 124;  // 10-unit cells over -620..620
    static int cell(float v) {
        return std::clamp(static_cast<int>(std::floor((v + 620.0f) / 10.0f)), 0, kCells - 1);
    }
    static std::size_t index(int cx, int cz) { return static_cast<std::size_t>(cx * kCells + cz); }
    std::vector<std::vector<Tri>> m_cells = std::vector<std::vector<Tri>>(kCells * kCells);
};

bool has(const std::vector<float>& layers, float height) {
    return std::any_of(layers.begin(), layers.end(),
                       [&](float h) { return std::abs(h - height) < 1e-3f; });
}

struct City {
    ArenaLayout layout;
    TopFaces faces;
    explicit City(std::uint64_t seed)
        : layout([&] {
              engine::Random rng(seed);
              return makeArenaLayout(rng);
          }()),
          faces(cityGroundMeshes(layout)) {}

    bool isPark(float cx, float cz) const {
        return std::any_of(layout.parks.begin(), layout.parks.end(), [&](const Vec3& p) {
            return std::abs(p.x - cx) < 1.0f && std::abs(p.z - cz) < 1.0f;
        });
    }
};

constexpr float kFirstBlock = -ArenaLayout::kHalfSize + ArenaLayout::kBlockPitch / 2.0f;

TEST(CityGroundTest, EveryPointFromTheCityOutToTheFogHasGroundUnderIt) {
    const City city(3);
    // Fine inside the wall and just beyond it, where the pieces meet; the steps are
    // odd so the samples fall on no piece's edge by design, and the seams are also
    // sampled a hair either side.
    int holes = 0;
    for (float x = -170.0f; x <= 170.0f; x += 0.37f)
        for (float z = -170.0f; z <= 170.0f; z += 0.41f)
            if (city.faces.layersAt(x, z).empty()) ++holes;
    for (int b = 0; b < 6; ++b) {
        const float c = kFirstBlock + static_cast<float>(b) * ArenaLayout::kBlockPitch;
        for (float edge : {c - ArenaLayout::kBlockSize / 2.0f, c + ArenaLayout::kBlockSize / 2.0f})
            for (float d : {-0.51f, -0.49f, -0.01f, 0.01f, 0.49f, 0.51f})
                for (float t = -169.0f; t <= 169.0f; t += 0.53f) {
                    if (city.faces.layersAt(edge + d, t).empty()) ++holes;
                    if (city.faces.layersAt(t, edge + d).empty()) ++holes;
                }
    }
    for (float x = -595.0f; x <= 595.0f; x += 7.3f)
        for (float z = -595.0f; z <= 595.0f; z += 6.9f)
            if (city.faces.layersAt(x, z).empty()) ++holes;
    EXPECT_EQ(holes, 0);
}

TEST(CityGroundTest, NoLayerIsLaidWhereAnotherAlwaysCoversIt) {
    const City city(3);
    ASSERT_GE(city.layout.parks.size(), 4u);  // the plaza at least
    constexpr float kHalf = ArenaLayout::kBlockSize / 2.0f;
    int blockSamples = 0, parkSamples = 0;
    for (int bx = 0; bx < 6; ++bx)
        for (int bz = 0; bz < 6; ++bz) {
            const float cx = kFirstBlock + static_cast<float>(bx) * ArenaLayout::kBlockPitch;
            const float cz = kFirstBlock + static_cast<float>(bz) * ArenaLayout::kBlockPitch;
            const bool park = city.isPark(cx, cz);
            // Park grass leaves 1.5 of pavement round it.
            const float inset = park ? 2.1f : 0.6f;
            for (float u = -kHalf + inset; u <= kHalf - inset; u += 2.3f)
                for (float v = -kHalf + inset; v <= kHalf - inset; v += 2.9f) {
                    const std::vector<float> layers = city.faces.layersAt(cx + u, cz + v);
                    SCOPED_TRACE(testing::Message() << "at " << cx + u << ", " << cz + v);
                    EXPECT_FALSE(has(layers, kAsphaltTop));
                    EXPECT_FALSE(has(layers, kFieldsTop));
                    if (park) {
                        EXPECT_TRUE(has(layers, kGrassTop));
                        EXPECT_FALSE(has(layers, kPavementTop));
                        ++parkSamples;
                    } else {
                        EXPECT_EQ(layers, std::vector<float>{kPavementTop});
                        ++blockSamples;
                    }
                }
        }
    EXPECT_GT(blockSamples, 0);
    EXPECT_GT(parkSamples, 0);
    // The streets: asphalt (under a marking, at most) and never the fields beneath it.
    for (int k = 0; k <= 6; ++k) {
        const float s = -ArenaLayout::kHalfSize + static_cast<float>(k) * ArenaLayout::kBlockPitch;
        for (float t = -158.0f; t <= 158.0f; t += 1.7f) {
            const std::vector<float> layers = city.faces.layersAt(s + 3.1f, t);
            SCOPED_TRACE(testing::Message() << "street at " << s + 3.1f << ", " << t);
            EXPECT_TRUE(has(layers, kAsphaltTop));
            EXPECT_FALSE(has(layers, kFieldsTop));
        }
    }
}

// The first mesh is the ground layer, which the renderer paints in its faces' order
// without the depth test and cuts everything else off at its top: so it must be laid
// bottom up with no face looking down, and all else must stand on or above zero.
TEST(CityGroundTest, TheGroundLayerIsLaidBottomUpUnderEverythingElse) {
    const City city(3);
    const std::vector<engine::MeshPtr> meshes = cityGroundMeshes(city.layout);
    ASSERT_GE(meshes.size(), 2u);
    const std::vector<engine::MeshVertex> v = meshes.front()->vertices();
    const engine::PackedIndices& idx = meshes.front()->indices();
    ASSERT_GT(idx.size(), 0u);
    float lastTop = -1e9f;
    int tops = 0;
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        const engine::MeshVertex& a = v[idx[i]];
        SCOPED_TRACE(testing::Message() << "face " << i / 3);
        for (std::size_t k = i; k < i + 3; ++k)
            EXPECT_LE(v[idx[k]].position.y, kAsphaltTop + 1e-5f);
        EXPECT_GT(a.normal.y, -0.01f) << "a face looking down";
        if (a.normal.y > 0.99f) {
            EXPECT_GE(a.position.y, lastTop) << "laid over a higher face";
            lastTop = a.position.y;
            ++tops;
        }
    }
    EXPECT_GT(tops, 0);
    EXPECT_FLOAT_EQ(lastTop, kAsphaltTop);
    for (std::size_t m = 1; m < meshes.size(); ++m)
        for (const engine::MeshVertex& p : meshes[m]->vertices())
            ASSERT_GE(p.position.y, -1e-5f) << meshes[m]->name() << " reaches under the ground";
}

}  // namespace
