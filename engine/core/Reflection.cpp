/*
 * Picks a float's JSON form: null, integer or decimal.
 */
#include "engine/core/Reflection.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace engine {

Json jsonFloat(float v) {
    if (!std::isfinite(v)) return nullptr;  // JSON has no infinity or NaN
    // The bound keeps the cast within int64; -0.0 becomes 0.
    if (v == std::trunc(v) && std::abs(v) < 9.0e15f) return static_cast<std::int64_t>(v);
    char buf[32];
    // One byte stays free for the terminator strtod needs.
    const auto res = std::to_chars(buf, buf + sizeof buf - 1, v);
    *res.ptr = '\0';
    return std::strtod(buf, nullptr);
}

}  // namespace engine
