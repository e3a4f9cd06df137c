#pragma once
// Where things stand in the match arena "SA_Demo": a 300 x 300 city of 6 x 6 blocks
// between wide streets, some blocks built up, some parks, walled in all round.
// Pure data, drawn from the scene builder's random generator, so a seed gives one
// city and the same one every time.

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Random.h"

struct BuildingSpot {
    engine::Vec3 center;  // of the footprint, on the ground
    int prototype = 0;    // index into kBuildingPrototypes
    engine::Vec4 tint{1.0f};
    int hp = 100;  // hit points (bigger buildings take longer to bring down)
};

struct BuildingPrototype {
    engine::Vec3 size;  // width (x), height (y), depth (z)
};

// A few shapes shared by many buildings, so they draw instanced.
inline constexpr BuildingPrototype kBuildingPrototypes[] = {
    {{12, 14, 12}}, {{12, 24, 12}}, {{12, 18, 26}}, {{26, 18, 12}}, {{24, 12, 24}}, {{24, 30, 24}},
};

struct ArenaLayout {
    static constexpr float kHalfSize = 150.0f;   // streets run out to +-150
    static constexpr float kWallAt = 158.0f;     // the boundary the cars cannot leave
    static constexpr float kBlockPitch = 50.0f;  // street centre to street centre
    static constexpr float kStreetWidth = 18.0f;
    static constexpr float kBlockSize = kBlockPitch - kStreetWidth;

    std::vector<BuildingSpot> buildings;
    std::vector<engine::Vec3> parks;        // centres of blocks left open
    std::vector<engine::Vec3> spawnPoints;  // street crossings
    std::vector<engine::Vec3> pickupPoints;
};

ArenaLayout makeArenaLayout(engine::Random& rng);
