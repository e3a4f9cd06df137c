/*
 * Lays out the city block by block, drawing a pattern for each block outside the plaza and turning
 * it into a park or one or two buildings, then adds fixed spawn and pickup points. All chance
 * comes from the one generator passed in, so adding, dropping or reordering a draw changes the
 * city a seed gives.
 */
#include "game/world/ArenaLayout.h"

#include <array>

#include "game/Palette.h"

using engine::Vec3;
using engine::Vec4;

namespace {

int hitPointsFor(const BuildingPrototype& p) {
    // Volume-based, rounded to tens: a small tower takes a few rams, a big block many.
    const float volume = p.size.x * p.size.y * p.size.z;
    // The 24 x 30 x 24 block has volume 17280, which gives 432 and so 430 points; the 12 x 14 x 12
    // tower would get 50 and is lifted to 100.
    return std::max(100, static_cast<int>(volume / 40.0f) / 10 * 10);
}

}  // namespace

ArenaLayout makeArenaLayout(engine::Random& rng) {
    ArenaLayout layout;
    // The centre of the first block, -125; the six centres run from there to 125.
    const float first = -ArenaLayout::kHalfSize + ArenaLayout::kBlockPitch / 2.0f;
    auto add = [&](Vec3 centre, int prototype) {
        BuildingSpot s;
        s.center = centre;
        s.prototype = prototype;
        s.tint = palette::kFacades[static_cast<std::size_t>(
            rng.range(0, static_cast<int>(palette::kFacades.size())))];
        s.hp = hitPointsFor(kBuildingPrototypes[prototype]);
        layout.buildings.push_back(s);
    };
    for (int bx = 0; bx < 6; ++bx) {
        for (int bz = 0; bz < 6; ++bz) {
            const Vec3 c{first + bx * ArenaLayout::kBlockPitch, 0.0f,
                         first + bz * ArenaLayout::kBlockPitch};
            // The four blocks round the centre stay open: a plaza to fight in.
            const bool plaza = (bx == 2 || bx == 3) && (bz == 2 || bz == 3);
            // Out of ten: two parks, three big blocks, two long pairs, three corner pairs.
            const int pattern = plaza ? 0 : rng.range(0, 10);
            if (pattern < 2) {
                layout.parks.push_back(c);
            } else if (pattern < 5) {
                add(c, rng.range(0, 2) == 0 ? 4 : 5);  // one big block
            } else if (pattern < 7) {
                const bool alongX = rng.range(0, 2) == 0;  // two long ones
                if (alongX) {
                    // Each is 12 deep, so it covers 2 to 14 from the block's centre: a gap of 4
                    // between the two, and both inside the block's half width of 16.
                    add(c + Vec3(0, 0, -8), 3);
                    add(c + Vec3(0, 0, 8), 3);
                } else {
                    add(c + Vec3(-8, 0, 0), 2);
                    add(c + Vec3(8, 0, 0), 2);
                }
            } else {
                // A corner pair of small towers, the rest of the block a yard.
                add(c + Vec3(-8, 0, -8), rng.range(0, 2));
                add(c + Vec3(8, 0, 8), rng.range(0, 2));
            }
        }
    }
    // Eight crossings, the centre one left out.
    for (float x : {-100.0f, 0.0f, 100.0f})
        for (float z : {-100.0f, 0.0f, 100.0f})
            if (!(x == 0.0f && z == 0.0f)) layout.spawnPoints.push_back({x, 0, z});
    for (float x : {-125.0f, -25.0f, 75.0f})
        layout.pickupPoints.push_back({x, 0, -50.0f});
    for (float x : {-75.0f, 25.0f, 125.0f})
        layout.pickupPoints.push_back({x, 0, 50.0f});
    for (float z : {-125.0f, 125.0f})
        layout.pickupPoints.push_back({0, 0, z});
    // Here the loop value is used as x, giving points on the street through the middle of the
    // plaza.
    for (float z : {-25.0f, 25.0f})
        layout.pickupPoints.push_back({z, 0, 0});
    return layout;
}
