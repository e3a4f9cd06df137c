#include "engine/physics/BoxGeometry.h"

#include <cmath>

namespace engine::detail {

OrientedBox orientedBox(Vec3 center, Quat rotation, Vec3 half) {
    OrientedBox box;
    box.center = center;
    box.half = half;
    const glm::mat3 basis = glm::mat3_cast(rotation);
    Vec3 reach{0.0f};
    for (int i = 0; i < 3; ++i) {
        box.axis[i] = basis[i];
        reach += glm::abs(basis[i]) * half[i];
    }
    box.reach = reach;
    box.lo = center - reach;
    box.hi = center + reach;
    return box;
}

bool boxesTouch(const OrientedBox& a, const OrientedBox& b, float tolerance) {
    // b in a's frame: r[i][j] is b's axis j seen along a's axis i.
    float r[3][3], absR[3][3];
    // Axes this close to parallel have a cross product of no length; the face axes
    // already decide those pairs, and the small padding keeps the sums honest.
    constexpr float kParallel = 1e-6f;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            r[i][j] = glm::dot(a.axis[i], b.axis[j]);
            absR[i][j] = std::abs(r[i][j]) + kParallel;
        }
    const Vec3 d = b.center - a.center;
    const float t[3] = {glm::dot(d, a.axis[0]), glm::dot(d, a.axis[1]), glm::dot(d, a.axis[2])};
    // One centre inside the other box: they overlap, and every axis below would say so
    // by a margin of at least the other box's smallest half extent. A walker caught in
    // a building's footprint is the common case, spared the fifteen axes.
    if (std::abs(t[0]) <= a.half[0] && std::abs(t[1]) <= a.half[1] && std::abs(t[2]) <= a.half[2])
        return true;
    if (std::abs(glm::dot(d, b.axis[0])) <= b.half[0] &&
        std::abs(glm::dot(d, b.axis[1])) <= b.half[1] &&
        std::abs(glm::dot(d, b.axis[2])) <= b.half[2])
        return true;

    for (int i = 0; i < 3; ++i) {  // a's faces
        const float rb = b.half[0] * absR[i][0] + b.half[1] * absR[i][1] + b.half[2] * absR[i][2];
        if (std::abs(t[i]) > a.half[i] + rb + tolerance) return false;
    }
    for (int j = 0; j < 3; ++j) {  // b's faces
        const float ra = a.half[0] * absR[0][j] + a.half[1] * absR[1][j] + a.half[2] * absR[2][j];
        const float s = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::abs(s) > ra + b.half[j] + tolerance) return false;
    }
    // Edge against edge: the axis a_i x b_j, whose length is the sine between them, so
    // the tolerance is scaled by it to stay a distance.
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const float sine2 = 1.0f - r[i][j] * r[i][j];
            if (sine2 < 1e-6f) continue;
            const float ra = a.half[i1] * absR[i2][j] + a.half[i2] * absR[i1][j];
            const float rb = b.half[j1] * absR[i][j2] + b.half[j2] * absR[i][j1];
            const float s = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            if (std::abs(s) > ra + rb + tolerance * std::sqrt(sine2)) return false;
        }
    }
    return true;
}

std::optional<RayEntry> rayEntersBox(const OrientedBox& box, Vec3 origin, Vec3 direction,
                                     float length) {
    const Vec3 rel = origin - box.center;
    float enter = -INFINITY, leave = INFINITY;
    int enterAxis = -1;
    float enterSign = 0.0f;
    for (int i = 0; i < 3; ++i) {
        const float o = glm::dot(rel, box.axis[i]);
        const float v = glm::dot(direction, box.axis[i]);
        const float h = box.half[i];
        if (std::abs(v) < 1e-12f) {
            if (std::abs(o) > h) return std::nullopt;  // runs beside the slab
            continue;
        }
        float near = (-h - o) / v, far = (h - o) / v;
        // Entering through the face on the side the ray comes from.
        float sign = -1.0f;
        if (near > far) {
            std::swap(near, far);
            sign = 1.0f;
        }
        if (near > enter) {
            enter = near;
            enterAxis = i;
            enterSign = sign;
        }
        leave = std::min(leave, far);
        if (enter > leave || leave < 0.0f) return std::nullopt;
    }
    if (enter > length) return std::nullopt;
    if (enter <= 0.0f || enterAxis < 0) return RayEntry{0.0f, -direction};
    return RayEntry{enter, box.axis[enterAxis] * enterSign};
}

}  // namespace engine::detail
