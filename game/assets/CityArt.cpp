#include "game/assets/CityArt.h"
#include "game/Palette.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <mutex>

#include "engine/render/MeshBuilder.h"

using engine::kFaceBack;
using engine::kFaceDown;
using engine::kFaceFront;
using engine::kFaceLeft;
using engine::kFaceRight;
using engine::kFacesAll;
using engine::kFaceUp;
using engine::Mat4;
using engine::MeshBuilder;
using engine::Vec3;
using engine::Vec4;

namespace {

using palette::rgb;

// What a part resting on something leaves out: its bottom.
constexpr unsigned kStanding = kFacesAll & ~kFaceDown;

// Rows of windows on the four facades: a dark pane with a light sill under it. Neither
// has a face inside the wall, and a pane's bottom rests on its sill.
void addWindows(MeshBuilder& b, Vec3 size) {
    const Vec4 pane = palette::kWindowPane, sill = palette::kWindowSill;
    const float floorHeight = 3.5f;
    const int floors = std::max(1, static_cast<int>((size.y - 2.5f) / floorHeight));
    auto facade = [&](float width, auto placeWindow) {
        const int columns = std::max(1, static_cast<int>(width / 3.2f));
        const float spacing = width / static_cast<float>(columns);
        for (int f = 0; f < floors; ++f) {
            const float y = 2.4f + static_cast<float>(f) * floorHeight;
            for (int c = 0; c < columns; ++c)
                placeWindow(-width / 2.0f + spacing * (static_cast<float>(c) + 0.5f), y);
        }
    };
    const float hx = size.x / 2.0f, hz = size.z / 2.0f;
    const unsigned paneOn = kStanding & ~kFaceBack, paneOff = kStanding & ~kFaceFront;
    facade(size.x, [&](float u, float y) {
        b.setColor(pane)
            .box({1.6f, 1.9f, 0.12f}, {u, y, hz + 0.03f}, paneOn)
            .box({1.6f, 1.9f, 0.12f}, {u, y, -hz - 0.03f}, paneOff);
        b.setColor(sill)
            .box({1.9f, 0.2f, 0.3f}, {u, y - 1.05f, hz + 0.08f}, kFacesAll & ~kFaceBack)
            .box({1.9f, 0.2f, 0.3f}, {u, y - 1.05f, -hz - 0.08f}, kFacesAll & ~kFaceFront);
    });
    const unsigned paneRight = kStanding & ~kFaceLeft, paneLeft = kStanding & ~kFaceRight;
    facade(size.z, [&](float u, float y) {
        b.setColor(pane)
            .box({0.12f, 1.9f, 1.6f}, {hx + 0.03f, y, u}, paneRight)
            .box({0.12f, 1.9f, 1.6f}, {-hx - 0.03f, y, u}, paneLeft);
        b.setColor(sill)
            .box({0.3f, 0.2f, 1.9f}, {hx + 0.08f, y - 1.05f, u}, kFacesAll & ~kFaceLeft)
            .box({0.3f, 0.2f, 1.9f}, {-hx - 0.08f, y - 1.05f, u}, kFacesAll & ~kFaceRight);
    });
}

engine::MeshPtr makeBuilding(int prototype) {
    const Vec3 size = kBuildingPrototypes[prototype].size;
    MeshBuilder b;
    b.setColor(Vec4(1.0f)).box(size, {0, size.y / 2.0f, 0}, kStanding);
    // A darker plinth and a ground-floor shop band with awnings.
    b.setColor(rgb(150, 140, 130))
        .box({size.x + 0.3f, 1.2f, size.z + 0.3f}, {0, 0.6f, 0}, kStanding);
    addWindows(b, size);
    // Parapet round the roof.
    const float top = size.y;
    b.setColor(rgb(200, 195, 190));
    b.box({size.x + 0.4f, 0.8f, 0.5f}, {0, top + 0.4f, size.z / 2.0f});
    b.box({size.x + 0.4f, 0.8f, 0.5f}, {0, top + 0.4f, -size.z / 2.0f});
    b.box({0.5f, 0.8f, size.z}, {size.x / 2.0f, top + 0.4f, 0});
    b.box({0.5f, 0.8f, size.z}, {-size.x / 2.0f, top + 0.4f, 0});
    // Rooftop: an air conditioner, a stair hut, and a water tank on the tall ones.
    b.setColor(rgb(170, 175, 180))
        .box({2.2f, 1.2f, 1.6f}, {size.x * 0.22f, top + 0.6f, -size.z * 0.2f}, kStanding);
    b.setColor(rgb(235, 230, 220))
        .box({3.0f, 2.4f, 3.0f}, {-size.x * 0.2f, top + 1.2f, size.z * 0.18f}, kStanding);
    if (size.y > 20.0f) {
        b.setTransform(glm::translate(Mat4(1.0f), {size.x * 0.2f, top + 3.2f, size.z * 0.22f}));
        b.setColor(rgb(150, 100, 70)).cylinder(1.4f, 2.6f, 12);
        b.resetTransform().setColor(rgb(90, 90, 95));
        // The tank's legs, from the roof up into the tank.
        for (float x : {-0.9f, 0.9f})
            for (float z : {-0.9f, 0.9f})
                b.box({0.15f, 2.0f, 0.15f}, {size.x * 0.2f + x, top + 1.0f, size.z * 0.22f + z},
                      kStanding & ~kFaceUp);
    }
    return b.build("building" + std::to_string(prototype));
}

void addTree(MeshBuilder& b, Vec3 at, float scale) {
    b.setTransform(glm::translate(Mat4(1.0f), at + Vec3(0, 1.2f * scale, 0)));
    b.setColor(rgb(120, 80, 50)).cylinder(0.35f * scale, 2.4f * scale, 8);
    b.setTransform(glm::translate(Mat4(1.0f), at + Vec3(0, 3.6f * scale, 0)));
    b.setColor(rgb(70, 170, 80)).sphere(1.8f * scale, 6, 10);
    b.setTransform(glm::translate(Mat4(1.0f), at + Vec3(0.6f * scale, 4.6f * scale, 0.3f * scale)));
    b.setColor(rgb(95, 195, 95)).sphere(1.1f * scale, 5, 8);
    b.resetTransform();
}

}  // namespace

engine::MeshPtr buildingMesh(int prototype) {
    static std::mutex mutex;
    static std::map<int, engine::MeshPtr> cache;
    std::lock_guard lock(mutex);
    auto& slot = cache[prototype];
    if (!slot) slot = makeBuilding(prototype);
    return slot;
}

RooftopBox buildingRooftopBox(int prototype) {
    // The same boxes makeBuilding() puts on the roof, merged.
    const Vec3 size = kBuildingPrototypes[prototype].size;
    const float top = size.y;
    Vec3 lo(-size.x / 2.0f - 0.25f, top, -size.z / 2.0f - 0.25f);  // the parapet all round
    Vec3 hi(size.x / 2.0f + 0.25f, top + 0.8f, size.z / 2.0f + 0.25f);
    auto add = [&](Vec3 centre, Vec3 extent) {
        lo = glm::min(lo, centre - extent / 2.0f);
        hi = glm::max(hi, centre + extent / 2.0f);
    };
    add({size.x * 0.22f, top + 0.6f, -size.z * 0.2f}, {2.2f, 1.2f, 1.6f});  // air conditioner
    add({-size.x * 0.2f, top + 1.2f, size.z * 0.18f}, {3.0f, 2.4f, 3.0f});  // stair hut
    if (size.y > 20.0f)
        add({size.x * 0.2f, top + 3.2f, size.z * 0.22f}, {2.8f, 2.6f, 2.8f});  // water tank
    return RooftopBox{(lo + hi) / 2.0f, hi - lo};
}

std::vector<engine::MeshPtr> cityGroundMeshes(const ArenaLayout& layout) {
    const float wall = ArenaLayout::kWallAt;
    // One tile a block of the street grid, each part in the tile its centre is in; the
    // camera sees a few blocks, so the renderer leaves most tiles out.
    constexpr int kTiles = 6;
    std::vector<MeshBuilder> tiles(kTiles * kTiles);
    auto tileAt = [&](Vec3 p) -> MeshBuilder& {
        auto cell = [](float v) {
            const int c = static_cast<int>(
                std::floor((v + ArenaLayout::kHalfSize) / ArenaLayout::kBlockPitch));
            return std::clamp(c, 0, kTiles - 1);
        };
        return tiles[static_cast<std::size_t>(cell(p.x) * kTiles + cell(p.z))];
    };
    auto box = [&](Vec4 color, Vec3 size, Vec3 centre, unsigned faces = kStanding) {
        tileAt(centre).setColor(color).box(size, centre, faces);
    };
    // Road markings a few hundredths thick: only their tops, their sides are thinner
    // than a pixel from any height the camera sees them from.
    auto mark = [&](Vec4 color, Vec3 size, Vec3 centre) { box(color, size, centre, kFaceUp); };

    // The blocks' layers from the top down: what stands highest is drawn first, so the
    // depth test spares the shading of what lies under it.
    // The striped top of the boundary wall, all round.
    for (int side = 0; side < 4; ++side) {
        const bool alongX = side < 2;
        const float at = side % 2 == 0 ? wall : -wall;
        for (float t = -wall; t < wall; t += 6.0f) {
            const Vec3 stripe = alongX ? Vec3(t, 3.15f, at) : Vec3(at, 3.15f, t);
            box(static_cast<int>((t + wall) / 6.0f) % 2 == 0 ? rgb(240, 200, 40) : rgb(40, 40, 45),
                alongX ? Vec3(6.0f, 0.3f, 2.05f) : Vec3(2.05f, 0.3f, 6.0f), stripe);
        }
    }
    // Parks: trees, a path and grass, standing on their pavement.
    for (const Vec3& p : layout.parks) {
        for (float dx : {-9.0f, 9.0f})
            for (float dz : {-9.0f, 0.0f, 9.0f})
                addTree(tileAt(p), p + Vec3(dx, 0.3f, dz), 1.0f);
        box(rgb(225, 205, 160), {2.5f, 0.32f, ArenaLayout::kBlockSize - 3.0f},
            p + Vec3(0, 0.16f, 0));
        box(rgb(110, 190, 90),
            {ArenaLayout::kBlockSize - 3.0f, 0.3f, ArenaLayout::kBlockSize - 3.0f},
            p + Vec3(0, 0.15f, 0));
    }
    // Pavements on every block; under a park's grass only the rim it leaves is laid, a
    // software rasteriser pays for every hidden layer it tests too.
    const float first = -ArenaLayout::kHalfSize + ArenaLayout::kBlockPitch / 2.0f;
    auto isPark = [&](Vec3 c) {
        return std::any_of(layout.parks.begin(), layout.parks.end(), [&](const Vec3& p) {
            return std::abs(p.x - c.x) < 1.0f && std::abs(p.z - c.z) < 1.0f;
        });
    };
    for (int bx = 0; bx < 6; ++bx) {
        for (int bz = 0; bz < 6; ++bz) {
            const Vec3 c{first + static_cast<float>(bx) * ArenaLayout::kBlockPitch, 0.125f,
                         first + static_cast<float>(bz) * ArenaLayout::kBlockPitch};
            constexpr float kSize = ArenaLayout::kBlockSize;
            if (!isPark(c)) {
                box(palette::kPavement, {kSize, 0.25f, kSize}, c);
                continue;
            }
            // The grass leaves 1.5 all round; the rim reaches 0.5 under it.
            constexpr float kRim = 2.0f;
            for (float side : {-1.0f, 1.0f}) {
                box(palette::kPavement, {kSize, 0.25f, kRim},
                    c + Vec3(0, 0, side * (kSize - kRim) / 2.0f));
                box(palette::kPavement, {kRim, 0.25f, kSize - 2.0f * kRim + 0.1f},
                    c + Vec3(side * (kSize - kRim) / 2.0f, 0, 0));
            }
        }
    }
    // Zebra crossings at the edges of each crossing.
    for (int i = 1; i < 6; ++i) {
        for (int j = 1; j < 6; ++j) {
            const float x =
                -ArenaLayout::kHalfSize + static_cast<float>(i) * ArenaLayout::kBlockPitch;
            const float z =
                -ArenaLayout::kHalfSize + static_cast<float>(j) * ArenaLayout::kBlockPitch;
            const float edge = ArenaLayout::kStreetWidth / 2.0f + 1.5f;
            for (int s = -3; s <= 3; ++s) {
                const float o = static_cast<float>(s) * 2.2f;
                const Vec4 white = rgb(240, 240, 240);
                mark(white, {1.0f, 0.03f, 2.4f}, {x + o, 0.016f, z + edge});
                mark(white, {1.0f, 0.03f, 2.4f}, {x + o, 0.016f, z - edge});
                mark(white, {2.4f, 0.03f, 1.0f}, {x + edge, 0.016f, z + o});
                mark(white, {2.4f, 0.03f, 1.0f}, {x - edge, 0.016f, z + o});
            }
        }
    }
    // Lane markings: dashed centre lines on every street, both directions.
    const Vec4 yellow = rgb(250, 220, 90);
    for (int k = 0; k <= 6; ++k) {
        const float s = -ArenaLayout::kHalfSize + static_cast<float>(k) * ArenaLayout::kBlockPitch;
        for (float t = -ArenaLayout::kHalfSize + 4.0f; t < ArenaLayout::kHalfSize; t += 8.0f) {
            // Skip the crossings.
            const float local =
                std::fmod(t + ArenaLayout::kHalfSize + 1000.0f * ArenaLayout::kBlockPitch,
                          ArenaLayout::kBlockPitch);
            if (local < ArenaLayout::kStreetWidth / 2.0f + 1.0f ||
                local > ArenaLayout::kBlockPitch - ArenaLayout::kStreetWidth / 2.0f - 1.0f)
                continue;
            mark(yellow, {0.4f, 0.03f, 3.5f}, {s, 0.015f, t});
            mark(yellow, {3.5f, 0.03f, 0.4f}, {t, 0.015f, s});
        }
    }

    // The boundary wall's body, all round, one mesh of its own: it stands on the ground.
    MeshBuilder wallBody;
    wallBody.setColor(rgb(120, 120, 130));
    for (int side = 0; side < 4; ++side) {
        const bool alongX = side < 2;
        const float at = side % 2 == 0 ? wall : -wall;
        wallBody.box(
            alongX ? Vec3(wall * 2.0f + 4.0f, 3.0f, 2.0f) : Vec3(2.0f, 3.0f, wall * 2.0f + 4.0f),
            alongX ? Vec3(0, 1.5f, at) : Vec3(at, 1.5f, 0), kStanding);
    }

    // The ground layer under everything: the fields round the city out to the fog, then
    // the asphalt's rim, then the asphalt (its top at zero, so markings sit on it). The
    // renderer paints it in this order without the depth test, so it is only faces that
    // can be seen from above, each drawn over what lies below it.
    MeshBuilder base;
    auto top = [&](Vec3 size, Vec3 centre) {
        base.setTransform(
                glm::translate(Mat4(1.0f), Vec3(centre.x, centre.y + size.y / 2.0f, centre.z)))
            .plane({size.x, size.z});
    };
    constexpr float kEdge = ArenaLayout::kWallAt + 4.0f;  // the asphalt's outer edge
    constexpr float kUnder = 0.5f, kSeam = 0.05f;
    constexpr float kAsphaltDepth = 0.2f;
    // The fields: a frame round the asphalt out to the fog, reaching 2 under it.
    base.setColor(palette::kFields);
    constexpr float kFieldsOut = 600.0f, kFieldsIn = kEdge - 2.0f;
    constexpr float kBand = kFieldsOut - kFieldsIn;
    for (float side : {-1.0f, 1.0f}) {
        const float mid = side * (kFieldsIn + kBand / 2.0f);
        top({kFieldsOut * 2.0f, 0.2f, kBand}, {0, -0.3f, mid});
        top({kBand, 0.2f, kFieldsIn * 2.0f + 2.0f * kSeam}, {mid, -0.3f, 0});
    }
    // The asphalt's outer rim, facing out over the fields (seen from beyond the wall).
    base.setColor(palette::kRoad);
    for (int side = 0; side < 4; ++side) {
        const float yaw = glm::radians(90.0f * static_cast<float>(side));
        const Mat4 facing = glm::rotate(Mat4(1.0f), yaw, Vec3(0, 1, 0));
        // A plane facing +y, tipped to face +z, pushed out to the edge, turned.
        base.setTransform(facing *
                          glm::translate(Mat4(1.0f), Vec3(0, -kAsphaltDepth / 2.0f, kEdge)) *
                          glm::rotate(Mat4(1.0f), glm::radians(90.0f), Vec3(1, 0, 0)))
            .plane({kEdge * 2.0f, kAsphaltDepth});
    }
    // The asphalt is laid only where the streets are: under the blocks it would be
    // hidden by the pavements, so it stops kUnder inside their edges. Strips run the
    // whole width along x; between them, pieces cross the rows of blocks. Pieces reach
    // kSeam into their neighbours so no pixel of the seams is ever left open.
    std::vector<std::pair<float, float>> streets;  // spans along one axis
    std::vector<std::pair<float, float>> rows;     // the blocks' spans, less kUnder
    float from = -kEdge;
    for (int b = 0; b < 6; ++b) {
        const float c = first + static_cast<float>(b) * ArenaLayout::kBlockPitch;
        const float lo = c - ArenaLayout::kBlockSize / 2.0f + kUnder;
        const float hi = c + ArenaLayout::kBlockSize / 2.0f - kUnder;
        streets.emplace_back(from, lo);
        rows.emplace_back(lo, hi);
        from = hi;
    }
    streets.emplace_back(from, kEdge);
    auto asphalt = [&](std::pair<float, float> x, std::pair<float, float> z) {
        top({x.second - x.first, kAsphaltDepth, z.second - z.first},
            {(x.first + x.second) / 2.0f, -kAsphaltDepth / 2.0f, (z.first + z.second) / 2.0f});
    };
    for (const auto& z : streets)
        asphalt({-kEdge, kEdge}, z);
    for (const auto& x : streets)
        for (const auto& z : rows)
            asphalt(x, {z.first - kSeam, z.second + kSeam});

    std::vector<engine::MeshPtr> out;
    out.push_back(base.build("city ground"));
    out.push_back(wallBody.build("city wall"));
    for (MeshBuilder& tile : tiles)
        if (tile.vertexCount() > 0) out.push_back(tile.build("city block"));
    return out;
}

engine::MeshPtr zombieMesh() {
    static engine::MeshPtr mesh = [] {
        MeshBuilder b;
        const Vec4 skin = rgb(120, 180, 100), shirt = rgb(120, 90, 150), pants = rgb(60, 70, 110);
        // A zombie tumbles when hit: only the faces inside it are left out, the legs'
        // tops under the shirt and the eyes' backs in the head.
        b.setColor(pants)
            .box({0.35f, 0.9f, 0.35f}, {-0.2f, 0.45f, 0}, kFacesAll & ~kFaceUp)
            .box({0.35f, 0.9f, 0.35f}, {0.2f, 0.45f, 0}, kFacesAll & ~kFaceUp);
        b.setColor(shirt).box({0.8f, 0.9f, 0.45f}, {0, 1.35f, 0});
        b.setColor(skin).box({0.55f, 0.55f, 0.55f}, {0, 2.1f, 0});
        b.setColor(rgb(200, 30, 30))
            .box({0.12f, 0.08f, 0.05f}, {-0.12f, 2.15f, 0.28f}, kFacesAll & ~kFaceBack)
            .box({0.12f, 0.08f, 0.05f}, {0.12f, 2.15f, 0.28f}, kFacesAll & ~kFaceBack);
        // Arms held out in front, as zombies do.
        b.setColor(skin)
            .box({0.22f, 0.22f, 0.8f}, {-0.5f, 1.6f, 0.35f})
            .box({0.22f, 0.22f, 0.8f}, {0.5f, 1.6f, 0.35f});
        return b.build("zombie");
    }();
    return mesh;
}
