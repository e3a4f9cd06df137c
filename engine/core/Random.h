#pragma once
// The engine's one seedable random generator (--seed). Game code draws from it
// through engine::random(); the same seed gives the same sequence on every machine,
// because the generator and every mapping to a range are our own.

#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 0x5eed) { setSeed(seed); }

    void setSeed(std::uint64_t seed);

    // Integer range: includes `min`, excludes `max`. A reversed range (min > max)
    // yields (max, min]; an empty one (min == max) yields min.
    int range(int min, int max);
    // Real range: both ends included, in either order.
    float range(float min, float max);
    // A value in [0, 1], both ends possible.
    float value();
    // A point inside (or on) the unit ball.
    Vec3 insideUnitSphere();
    // A point inside the unit circle.
    Vec2 insideUnitCircle();

    std::uint32_t nextU32();

private:
    std::uint64_t m_state = 0;
    std::uint64_t m_inc = 0;
};

}  // namespace engine
