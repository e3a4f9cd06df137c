#include "engine/core/Reflection.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace engine {

double jsonFloat(float v) {
    if (!std::isfinite(v)) return static_cast<double>(v);
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf - 1, v);
    *res.ptr = '\0';
    return std::strtod(buf, nullptr);
}

}  // namespace engine
