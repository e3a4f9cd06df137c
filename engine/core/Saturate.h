#pragma once
// 32-bit counters that stop at their limits instead of wrapping.
//
// The game keeps gold, levels, kill counts and earnings in 32-bit signed integers.
// Sums and products of them are worked out in 64 bits and then held at the nearest
// 32-bit limit, so a counter at 2147483647 stays there on the next kill and a huge
// earning level never turns a payout negative.

#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {

inline constexpr std::int64_t kIntMin = std::numeric_limits<int>::min();
inline constexpr std::int64_t kIntMax = std::numeric_limits<int>::max();

// `value` held inside the 32-bit range.
constexpr int saturateToInt(std::int64_t value) {
    return static_cast<int>(value < kIntMin ? kIntMin : value > kIntMax ? kIntMax : value);
}

// counter + amount, held inside the 32-bit range.
constexpr int addSaturated(int counter, std::int64_t amount) {
    // Both fit in 33 bits unless `amount` is already far outside; clamp it first.
    const std::int64_t a = amount < 2 * kIntMin   ? 2 * kIntMin
                           : amount > 2 * kIntMax ? 2 * kIntMax
                                                  : amount;
    return saturateToInt(static_cast<std::int64_t>(counter) + a);
}

// a * b, held inside the 32-bit range (both fit 32 bits, so the product fits 64).
constexpr int mulSaturated(int a, int b) {
    return saturateToInt(static_cast<std::int64_t>(a) * b);
}

// A float truncated toward zero, as the game's multipliers are, and held inside the
// 32-bit range; not-a-number gives 0.
inline int truncToInt(float value) {
    if (std::isnan(value)) return 0;
    if (value <= static_cast<float>(kIntMin)) return static_cast<int>(kIntMin);
    // 2147483647 is not a float; the nearest one above it is 2^31.
    if (value >= static_cast<float>(kIntMax)) return static_cast<int>(kIntMax);
    return static_cast<int>(value);
}

}  // namespace engine
