#include "engine/core/DebugDraw.h"

#include <array>

namespace engine {

void DebugDraw::box(Vec3 center, Quat rotation, Vec3 halfExtents, Vec4 colour) {
    // Corner i has +x when bit 0 is set, +y with bit 1, +z with bit 2; an edge joins
    // two corners that differ in one bit.
    std::array<Vec3, 8> corners;
    for (int i = 0; i < 8; ++i) {
        const Vec3 sign((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
        corners[i] = center + rotation * (sign * halfExtents);
    }
    for (int i = 0; i < 8; ++i)
        for (int bit = 1; bit < 8; bit <<= 1)
            if (!(i & bit)) line(corners[i], corners[i | bit], colour);
}

void DebugDraw::polyline(std::span<const Vec3> points, Vec4 colour, bool closed) {
    for (std::size_t i = 1; i < points.size(); ++i)
        line(points[i - 1], points[i], colour);
    if (closed && points.size() > 2) line(points.back(), points.front(), colour);
}

void DebugDraw::cross(Vec3 at, float size, Vec4 colour) {
    const float h = size * 0.5f;
    line(at - Vec3(h, 0, 0), at + Vec3(h, 0, 0), colour);
    line(at - Vec3(0, h, 0), at + Vec3(0, h, 0), colour);
    line(at - Vec3(0, 0, h), at + Vec3(0, 0, h), colour);
}

}  // namespace engine
