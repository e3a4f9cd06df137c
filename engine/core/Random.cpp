#include "engine/core/Random.h"

namespace engine {

// PCG32 (XSH RR): small, fast and well distributed.
void Random::setSeed(std::uint64_t seed) {
    m_state = 0;
    m_inc = (seed << 1u) | 1u;
    nextU32();
    m_state += seed ^ 0x853c49e6748fea9bULL;
    nextU32();
}

std::uint32_t Random::nextU32() {
    const std::uint64_t old = m_state;
    m_state = old * 6364136223846793005ULL + m_inc;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Random::range(int min, int max) {
    if (min == max) return min;
    // Span as unsigned so ranges like (INT_MIN, INT_MAX) do not overflow.
    const bool reversed = min > max;
    const std::uint32_t span =
        reversed ? static_cast<std::uint32_t>(min) - static_cast<std::uint32_t>(max)
                 : static_cast<std::uint32_t>(max) - static_cast<std::uint32_t>(min);
    // Rejection sampling removes modulo bias.
    const std::uint32_t limit = UINT32_MAX - (UINT32_MAX % span);
    std::uint32_t r;
    do {
        r = nextU32();
    } while (r >= limit);
    const std::uint32_t offset = r % span;
    return reversed ? static_cast<int>(static_cast<std::uint32_t>(min) - offset)
                    : static_cast<int>(static_cast<std::uint32_t>(min) + offset);
}

float Random::value() {
    // 24 bits fill a float's mantissa; dividing by 2^24 - 1 makes both 0 and 1 reachable.
    const std::uint32_t bits = nextU32() >> 8u;
    return static_cast<float>(bits) / 16777215.0f;
}

float Random::range(float min, float max) {
    return min + (max - min) * value();
}

Vec3 Random::insideUnitSphere() {
    for (;;) {
        const Vec3 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Vec2 Random::insideUnitCircle() {
    for (;;) {
        const Vec2 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

}  // namespace engine
