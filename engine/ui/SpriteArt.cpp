// Signed-distance painting and the engine's own shapes.

#include "engine/ui/SpriteArt.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace art {

// Eases from 0 at a to 1 at b, clamped outside: smoothstep(-4, -3, -3.5) has t = 0.5 and gives
// 0.5. The two edges must differ, since their difference is the divisor.
float smoothstep(float a, float b, float x) {
    const float t = clamp01((x - a) / (b - a));
    return t * t * (3.0f - 2.0f * t);
}

// Like the other distance functions here, negative inside the shape, zero on its edge and positive
// outside.
float sdCircle(Vec2 p, Vec2 c, float r) {
    return glm::length(p - c) - r;
}
// The half size includes the rounding. With half (10, 10) and radius 4, the point (10, 0) gives q
// = (4, -6), so 4 + 0 - 4 = 0: on the edge.
float sdBox(Vec2 p, Vec2 c, Vec2 half, float radius) {
    const Vec2 q = glm::abs(p - c) - half + Vec2(radius);
    return glm::length(glm::max(q, Vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}
float sdSegment(Vec2 p, Vec2 a, Vec2 b, float halfWidth) {
    const Vec2 pa = p - a, ba = b - a;
    // Clamping h to the segment gives round ends. The end points must differ, as their squared
    // distance is the divisor.
    const float h = clamp01(glm::dot(pa, ba) / glm::dot(ba, ba));
    return glm::length(pa - ba * h) - halfWidth;
}
// The radius is that of the middle of the band: 0.92 with half width 0.075 covers 0.845 to 0.995.
float sdRing(Vec2 p, Vec2 c, float r, float halfWidth) {
    return std::abs(glm::length(p - c) - r) - halfWidth;
}
// Needs at least one vertex, and neighbouring vertices must differ. The distance stays squared
// until the return, which saves a root per edge.
float sdPolygon(const std::vector<Vec2>& v, Vec2 p) {
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const Vec2 e = v[j] - v[i], w = p - v[i];
        const Vec2 b = w - e * clamp01(glm::dot(w, e) / glm::dot(e, e));
        d = std::min(d, glm::dot(b, b));
        // An edge that crosses the horizontal line through p on one side of it flips the sign, so
        // an odd number of crossings means inside. Pairing >= with < counts a vertex shared by two
        // edges once.
        const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}
// Counterclockwise with y up: (1, 0) turned by 90 degrees becomes (0, 1).
Vec2 rotate(Vec2 p, float degrees) {
    const float a = glm::radians(degrees), c = std::cos(a), s = std::sin(a);
    return {c * p.x - s * p.y, s * p.x + c * p.y};
}
// The nearest shape decides. The list must not be empty.
float unite(std::initializer_list<float> ds) {
    return std::min(ds);
}
// Takes b out of a: negating b swaps its inside and outside, and the maximum keeps what lies in
// both.
float cut(float a, float b) {
    return std::max(a, -b);
}

// ---- painting -----------------------------------------------------------------------
void paint(Bitmap& bm, const Sdf& sdf, const Shade& shade, float scale, Vec2 center) {
    for (int row = 0; row < bm.h; ++row)
        for (int col = 0; col < bm.w; ++col) {
            // Row 0 is the top of the bitmap, so the row is flipped to let shapes be written with
            // y up.
            const Vec2 pixel(col + 0.5f, bm.h - row - 0.5f);  // y up
            const Vec2 u = (pixel - center) / scale;
            // The shape works in its own units, scale being pixels per unit. Back in pixels, d
            // makes the edge equally soft at any scale; shade gets u in units but d in pixels.
            const float d = sdf(u) * scale;
            // The edge is one pixel wide: d = -0.5 gives full coverage, 0 gives half and 0.5 none.
            const float coverage = clamp01(0.5f - d);
            if (coverage <= 0.0f) continue;
            Vec4 c = shade(u, d);
            c.a *= coverage;
            Vec4& dst = bm.px[std::size_t(row) * bm.w + col];
            // Source-over blending with colours not premultiplied, hence the division by outA:
            // alpha 0.5 over 0.5 gives 0.75. The test below avoids dividing by zero where both are
            // clear.
            const float outA = c.a + dst.a * (1.0f - c.a);
            if (outA > 0.0f)
                dst = Vec4((Vec3(c) * c.a + Vec3(dst) * dst.a * (1.0f - c.a)) / outA, outA);
        }
}

SpriteImage finish(std::string name, const Bitmap& bm, Vec4 border) {
    SpriteImage image{std::move(name), bm.w, bm.h, {}, border};
    image.rgba.resize(bm.px.size() * 4);
    for (std::size_t i = 0; i < bm.px.size(); ++i) {
        const Vec4 c = bm.px[i];
        // Adding 0.5 rounds to the nearest byte: 0.5 becomes 128. The clamp keeps values outside 0
        // to 1 from overflowing the byte.
        for (int k = 0; k < 4; ++k)
            image.rgba[i * 4 + k] = static_cast<std::uint8_t>(clamp01(c[k]) * 255.0f + 0.5f);
    }
    return image;
}

Vec4 iconShade(Vec2 u, float) {
    // Brightness climbs from 0.86 at u.y = -1 to 1 at u.y = 1.
    return Vec4(Vec3(0.86f + 0.14f * clamp01(u.y * 0.5f + 0.5f)), 1.0f);
}

SpriteImage icon(std::string name, const Sdf& sdf, const Shade& shade) {
    constexpr int kSize = kIconPixels;
    Bitmap bm(kSize, kSize);
    // One shape unit ends 4 pixels short of the bitmap's edge, which leaves room for the soft edge
    // of a shape filling -1 to 1.
    paint(bm, sdf, shade, kSize * 0.5f - 4.0f, Vec2(kSize * 0.5f));
    return finish(std::move(name), bm);
}

}  // namespace art

namespace {

using namespace art;

// A nine-slice panel: rounded box, top-light gradient, a slightly darker rim and a
// thin highlight just inside the top edge.
int panelBorder(float radius) {
    // Wider than the radius, so the whole corner curve lies in the part that nine-slicing does not
    // stretch.
    return static_cast<int>(radius) + 4;
}
int panelSize(float radius) {
    // Two borders and 8 pixels of middle to stretch: radius 28 gives a border of 32 and a size of
    // 72.
    return panelBorder(radius) * 2 + 8;
}

SpriteImage panel(std::string name, float radius, bool decorated) {
    const int border = panelBorder(radius);
    const int size = panelSize(radius);
    Bitmap bm(size, size);
    const Vec2 center(size * 0.5f);
    // The 1 pixel inset keeps the soft edge from being cut off by the bitmap.
    const Vec2 half(size * 0.5f - 1.0f);
    const Sdf box = [&](Vec2 p) { return sdBox(p, Vec2(0.0f), half, radius); };
    const Shade shade = [&](Vec2 p, float d) {
        if (!decorated) return Vec4(1.0f);
        const float t = clamp01(p.y / size + 0.5f);  // 0 bottom, 1 top
        float v = 0.84f + 0.12f * t;
        const float rim = 1.0f - smoothstep(-3.5f, -2.0f, d) * 1.0f;  // 1 inside the rim
        v = glm::mix(v * 0.74f, v, rim);
        // A band 2 pixels wide that peaks at d = -4 and is gone at -5 and -3.
        const float highlight = smoothstep(-5.0f, -4.0f, d) * (1.0f - smoothstep(-4.0f, -3.0f, d));
        if (p.y > 0.0f) v = glm::mix(v, 1.0f, highlight * 0.9f);
        return Vec4(Vec3(v), 1.0f);
    };
    paint(bm, box, shade, 1.0f, center);
    const float b = static_cast<float>(border);
    return finish(std::move(name), bm, Vec4(b));
}

}  // namespace

// Lists sizes, borders and painters without painting anything yet. A size given in the table has
// to match the bitmap its painter makes, so change both together.
std::vector<SpriteRecipe> builtInShapes() {
    const auto white = [] {
        Bitmap bm(8, 8);
        for (Vec4& p : bm.px)
            p = Vec4(1.0f);
        return finish("white", bm);
    };
    const auto circle = [] {
        Bitmap bm(256, 256);
        // A radius of 126 in a half size of 128 leaves 2 clear pixels around the circle.
        paint(
            bm, [](Vec2 p) { return sdCircle(p, Vec2(0.0f), 1.0f); },
            [](Vec2, float) { return Vec4(1.0f); }, 126.0f, Vec2(128.0f));
        return finish("circle", bm);
    };
    const auto ring = [] {
        Bitmap bm(256, 256);
        paint(
            bm, [](Vec2 p) { return sdRing(p, Vec2(0.0f), 0.92f, 0.075f); },
            [](Vec2, float) { return Vec4(1.0f); }, 126.0f, Vec2(128.0f));
        return finish("ring", bm);
    };
    const auto shadowRound = [] {
        // A shadow fades out rather than ending at an edge.
        Bitmap bm(128, 128);
        for (int row = 0; row < bm.h; ++row)
            for (int col = 0; col < bm.w; ++col) {
                // r is 1 at the middle of each side, where the fade reaches zero; the corners lie
                // beyond it and stay clear.
                const float r = glm::length(Vec2(col + 0.5f, row + 0.5f) - Vec2(64.0f)) / 64.0f;
                const float a = 1.0f - smoothstep(0.15f, 1.0f, r);
                bm.px[std::size_t(row) * bm.w + col] = Vec4(0.0f, 0.0f, 0.0f, a * a * 0.8f);
            }
        return finish("shadow_round", bm);
    };
    // Shared by the painter and its table entry, so the two cannot drift apart.
    constexpr int kShadowBorder = 40, kShadowSize = kShadowBorder * 2 + 8;
    const auto panelShadow = [] {
        constexpr int kBorder = kShadowBorder, kSize = kShadowSize;
        Bitmap bm(kSize, kSize);
        for (int row = 0; row < bm.h; ++row)
            for (int col = 0; col < bm.w; ++col) {
                const Vec2 p = Vec2(col + 0.5f, row + 0.5f) - Vec2(kSize * 0.5f);
                // The box reaches 22 pixels from the centre, half of the bitmap's 44. At the
                // middle of a side d is thus about 22, past the 20 where the shadow ends, so no
                // hard edge shows.
                const float d = sdBox(p, Vec2(0.0f), Vec2(kSize * 0.5f - 22.0f), 18.0f);
                const float a = 1.0f - smoothstep(-14.0f, 20.0f, d);
                bm.px[std::size_t(row) * bm.w + col] = Vec4(0.0f, 0.0f, 0.0f, a * a * 0.55f);
            }
        return finish("panel_shadow", bm, Vec4(float(kBorder)));
    };
    const auto panelOf = [](const char* name, float radius, bool decorated) {
        const int size = panelSize(radius);
        // The painter captures name as a pointer, so the string must outlive the recipe, as the
        // literals below do.
        return SpriteRecipe{name, {size, size, Vec4(float(panelBorder(radius)))}, [=] {
                                return panel(name, radius, decorated);
                            }};
    };
    return {
        {"white", {8, 8}, white},
        {"circle", {256, 256}, circle},
        {"ring", {256, 256}, ring},
        {"shadow_round", {128, 128}, shadowRound},
        {"panel_shadow", {kShadowSize, kShadowSize, Vec4(float(kShadowBorder))}, panelShadow},
        panelOf("panel_rounded", 28.0f, true),
        panelOf("panel_rounded_small", 14.0f, true),
        panelOf("panel_rounded_large", 48.0f, true),
        panelOf("panel_flat", 20.0f, false),
        panelOf("pill", 32.0f, false),
    };
}

}  // namespace engine::ui
