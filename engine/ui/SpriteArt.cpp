// Signed-distance drawing of the built-in sprites. Each shape is a distance
// function (negative inside) in icon space, [-1, 1] with y up; coverage is the
// distance in pixels turned into a one-pixel ramp, which gives clean edges without
// supersampling. Shapes are combined with min (union) and max (cut).

#include "engine/ui/SpriteArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>

namespace engine::ui {
namespace {

using Sdf = std::function<float(Vec2)>;
using Shade = std::function<Vec4(Vec2 u, float d)>;  // colour at icon point u, distance d (px)

float smoothstep(float a, float b, float x) {
    const float t = clamp01((x - a) / (b - a));
    return t * t * (3.0f - 2.0f * t);
}

// ---- distance functions ---------------------------------------------------------
float sdCircle(Vec2 p, Vec2 c, float r) { return glm::length(p - c) - r; }
float sdBox(Vec2 p, Vec2 c, Vec2 half, float radius = 0.0f) {
    const Vec2 q = glm::abs(p - c) - half + Vec2(radius);
    return glm::length(glm::max(q, Vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}
float sdSegment(Vec2 p, Vec2 a, Vec2 b, float halfWidth) {
    const Vec2 pa = p - a, ba = b - a;
    const float h = clamp01(glm::dot(pa, ba) / glm::dot(ba, ba));
    return glm::length(pa - ba * h) - halfWidth;
}
float sdRing(Vec2 p, Vec2 c, float r, float halfWidth) {
    return std::abs(glm::length(p - c) - r) - halfWidth;
}
// Exact distance to any simple polygon (convex or not).
float sdPolygon(const std::vector<Vec2>& v, Vec2 p) {
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const Vec2 e = v[j] - v[i], w = p - v[i];
        const Vec2 b = w - e * clamp01(glm::dot(w, e) / glm::dot(e, e));
        d = std::min(d, glm::dot(b, b));
        const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}
Vec2 rotate(Vec2 p, float degrees) {
    const float a = glm::radians(degrees), c = std::cos(a), s = std::sin(a);
    return {c * p.x - s * p.y, s * p.x + c * p.y};
}
float unite(std::initializer_list<float> ds) { return std::min(ds); }
float cut(float a, float b) { return std::max(a, -b); }

// ---- painting -----------------------------------------------------------------------
struct Bitmap {
    int w, h;
    std::vector<Vec4> px;  // straight colour, row 0 at the top
    Bitmap(int width, int height) : w(width), h(height), px(std::size_t(width) * height, Vec4(0.0f)) {}
};

// Composites a shape over the bitmap. `scale` is pixels per icon unit, `center` the
// pixel position of the icon origin.
void paint(Bitmap& bm, const Sdf& sdf, const Shade& shade, float scale, Vec2 center) {
    for (int row = 0; row < bm.h; ++row)
        for (int col = 0; col < bm.w; ++col) {
            const Vec2 pixel(col + 0.5f, bm.h - row - 0.5f);  // y up
            const Vec2 u = (pixel - center) / scale;
            const float d = sdf(u) * scale;
            const float coverage = clamp01(0.5f - d);
            if (coverage <= 0.0f) continue;
            Vec4 c = shade(u, d);
            c.a *= coverage;
            Vec4& dst = bm.px[std::size_t(row) * bm.w + col];
            const float outA = c.a + dst.a * (1.0f - c.a);
            if (outA > 0.0f)
                dst = Vec4((Vec3(c) * c.a + Vec3(dst) * dst.a * (1.0f - c.a)) / outA, outA);
        }
}

SpriteImage finish(std::string name, const Bitmap& bm, Vec4 border = Vec4(0.0f)) {
    SpriteImage image{std::move(name), bm.w, bm.h, {}, border};
    image.rgba.resize(bm.px.size() * 4);
    for (std::size_t i = 0; i < bm.px.size(); ++i) {
        const Vec4 c = bm.px[i];
        for (int k = 0; k < 4; ++k)
            image.rgba[i * 4 + k] = static_cast<std::uint8_t>(clamp01(c[k]) * 255.0f + 0.5f);
    }
    return image;
}

// White with a gentle top light, so a tinted icon reads as a shape with depth.
Vec4 iconShade(Vec2 u, float) { return Vec4(Vec3(0.86f + 0.14f * clamp01(u.y * 0.5f + 0.5f)), 1.0f); }

SpriteImage icon(std::string name, const Sdf& sdf, const Shade& shade = iconShade) {
    constexpr int kSize = 128;
    Bitmap bm(kSize, kSize);
    paint(bm, sdf, shade, kSize * 0.5f - 4.0f, Vec2(kSize * 0.5f));
    return finish(std::move(name), bm);
}

// A nine-slice panel: rounded box, top-light gradient, a slightly darker rim and a
// thin highlight just inside the top edge.
SpriteImage panel(std::string name, float radius, bool decorated) {
    const int border = static_cast<int>(radius) + 4;
    const int size = border * 2 + 8;
    Bitmap bm(size, size);
    const Vec2 center(size * 0.5f);
    const Vec2 half(size * 0.5f - 1.0f);
    const Sdf box = [&](Vec2 p) { return sdBox(p, Vec2(0.0f), half, radius); };
    const Shade shade = [&](Vec2 p, float d) {
        if (!decorated) return Vec4(1.0f);
        const float t = clamp01(p.y / size + 0.5f);  // 0 bottom, 1 top
        float v = 0.84f + 0.12f * t;
        const float rim = 1.0f - smoothstep(-3.5f, -2.0f, d) * 1.0f;  // 1 inside the rim
        v = glm::mix(v * 0.74f, v, rim);
        const float highlight = smoothstep(-5.0f, -4.0f, d) * (1.0f - smoothstep(-4.0f, -3.0f, d));
        if (p.y > 0.0f) v = glm::mix(v, 1.0f, highlight * 0.9f);
        return Vec4(Vec3(v), 1.0f);
    };
    paint(bm, box, shade, 1.0f, center);
    const float b = static_cast<float>(border);
    return finish(std::move(name), bm, Vec4(b));
}

std::vector<SpriteImage> drawAll() {
    std::vector<SpriteImage> out;

    {
        Bitmap bm(8, 8);
        for (Vec4& p : bm.px) p = Vec4(1.0f);
        out.push_back(finish("white", bm));
    }
    {
        Bitmap bm(256, 256);
        paint(bm, [](Vec2 p) { return sdCircle(p, Vec2(0.0f), 1.0f); },
              [](Vec2, float) { return Vec4(1.0f); }, 126.0f, Vec2(128.0f));
        out.push_back(finish("circle", bm));
    }
    {
        Bitmap bm(256, 256);
        paint(bm, [](Vec2 p) { return sdRing(p, Vec2(0.0f), 0.92f, 0.075f); },
              [](Vec2, float) { return Vec4(1.0f); }, 126.0f, Vec2(128.0f));
        out.push_back(finish("ring", bm));
    }
    {
        // A shadow fades out rather than ending at an edge.
        Bitmap bm(128, 128);
        for (int row = 0; row < bm.h; ++row)
            for (int col = 0; col < bm.w; ++col) {
                const float r = glm::length(Vec2(col + 0.5f, row + 0.5f) - Vec2(64.0f)) / 64.0f;
                const float a = 1.0f - smoothstep(0.15f, 1.0f, r);
                bm.px[std::size_t(row) * bm.w + col] = Vec4(0.0f, 0.0f, 0.0f, a * a * 0.8f);
            }
        out.push_back(finish("shadow_round", bm));
    }
    {
        constexpr int kBorder = 40, kSize = kBorder * 2 + 8;
        Bitmap bm(kSize, kSize);
        for (int row = 0; row < bm.h; ++row)
            for (int col = 0; col < bm.w; ++col) {
                const Vec2 p = Vec2(col + 0.5f, row + 0.5f) - Vec2(kSize * 0.5f);
                const float d = sdBox(p, Vec2(0.0f), Vec2(kSize * 0.5f - 22.0f), 18.0f);
                const float a = 1.0f - smoothstep(-14.0f, 20.0f, d);
                bm.px[std::size_t(row) * bm.w + col] = Vec4(0.0f, 0.0f, 0.0f, a * a * 0.55f);
            }
        out.push_back(finish("panel_shadow", bm, Vec4(float(kBorder))));
    }
    out.push_back(panel("panel_rounded", 28.0f, true));
    out.push_back(panel("panel_rounded_small", 14.0f, true));
    out.push_back(panel("panel_rounded_large", 48.0f, true));
    out.push_back(panel("panel_flat", 20.0f, false));
    out.push_back(panel("pill", 32.0f, false));

    // ---- icons ----
    out.push_back(icon(
        "icon_coin", [](Vec2 p) { return sdCircle(p, Vec2(0.0f), 0.97f); },
        [](Vec2 p, float) {
            const float r = glm::length(p);
            const Vec3 rim(0.78f, 0.50f, 0.07f), face(1.0f, 0.80f, 0.22f), deep(0.86f, 0.58f, 0.10f);
            std::vector<Vec2> star;
            for (int i = 0; i < 10; ++i) {
                const float a = glm::radians(90.0f + 36.0f * i);
                const float rr = i % 2 ? 0.19f : 0.44f;
                star.push_back(rr * Vec2(std::cos(a), std::sin(a)));
            }
            Vec3 c = glm::mix(rim, face * (0.92f + 0.08f * p.y), smoothstep(0.83f, 0.80f, r));
            c = glm::mix(c, deep, 1.0f - smoothstep(0.0f, 0.02f, std::abs(r - 0.68f) - 0.03f));
            c = glm::mix(c, deep, clamp01(0.5f - sdPolygon(star, p) * 60.0f));
            // Shine across the upper left.
            const float shine = clamp01(0.5f - sdRing(p, Vec2(0.0f), 0.74f, 0.035f) * 60.0f) *
                                smoothstep(0.2f, 0.6f, (-p.x + p.y) * 0.7071f);
            c = glm::mix(c, Vec3(1.0f, 0.97f, 0.85f), shine * 0.8f);
            return Vec4(c, 1.0f);
        }));
    out.push_back(icon("icon_skull", [](Vec2 p) {
        float d = unite({sdCircle(p, {0.0f, 0.18f}, 0.72f), sdBox(p, {0.0f, -0.5f}, {0.42f, 0.3f}, 0.12f)});
        d = cut(d, sdCircle(p, {-0.3f, 0.1f}, 0.2f));
        d = cut(d, sdCircle(p, {0.3f, 0.1f}, 0.2f));
        d = cut(d, sdPolygon({{0.0f, -0.08f}, {-0.11f, -0.3f}, {0.11f, -0.3f}}, p));
        for (float x : {-0.18f, 0.0f, 0.18f}) d = cut(d, sdBox(p, {x, -0.72f}, {0.035f, 0.14f}));
        return d;
    }));
    out.push_back(icon("icon_star", [](Vec2 p) {
        std::vector<Vec2> v;
        for (int i = 0; i < 10; ++i) {
            const float a = glm::radians(90.0f + 36.0f * i);
            const float r = i % 2 ? 0.4f : 0.92f;
            v.push_back(r * Vec2(std::cos(a), std::sin(a)) + Vec2(0.0f, -0.05f));
        }
        return sdPolygon(v, p) - 0.04f;
    }));
    out.push_back(icon("icon_lock", [](Vec2 p) {
        const float body = sdBox(p, {0.0f, -0.32f}, {0.72f, 0.58f}, 0.14f);
        const float shackle = unite({std::max(sdRing(p, {0.0f, 0.32f}, 0.45f, 0.12f), 0.32f - p.y),
                                     sdBox(p, {-0.45f, 0.2f}, {0.12f, 0.12f}),
                                     sdBox(p, {0.45f, 0.2f}, {0.12f, 0.12f})});
        const float hole = unite({sdCircle(p, {0.0f, -0.22f}, 0.14f), sdBox(p, {0.0f, -0.44f}, {0.06f, 0.2f})});
        return cut(unite({body, shackle}), hole);
    }));
    out.push_back(icon("icon_play", [](Vec2 p) {
        return sdPolygon({{-0.5f, 0.72f}, {-0.5f, -0.72f}, {0.75f, 0.0f}}, p) - 0.1f;
    }));
    out.push_back(icon("icon_gear", [](Vec2 p) {
        float d = sdCircle(p, {0.0f, 0.0f}, 0.62f);
        for (int k = 0; k < 8; ++k)
            d = std::min(d, sdBox(rotate(p, -45.0f * k), {0.76f, 0.0f}, {0.2f, 0.15f}, 0.05f));
        return cut(d, sdCircle(p, {0.0f, 0.0f}, 0.28f));
    }));
    out.push_back(icon("icon_music", [](Vec2 p) {
        const auto head = [&](Vec2 c) {
            const Vec2 q = rotate(p - c, 20.0f) / Vec2(0.27f, 0.19f);
            return (glm::length(q) - 1.0f) * 0.19f;
        };
        return unite({head({-0.48f, -0.62f}), head({0.5f, -0.45f}),
                      sdBox(p, {-0.27f, 0.05f}, {0.055f, 0.67f}),
                      sdBox(p, {0.71f, 0.22f}, {0.055f, 0.67f}),
                      sdPolygon({{-0.325f, 0.5f}, {0.765f, 0.67f}, {0.765f, 0.92f}, {-0.325f, 0.75f}}, p)});
    }));
    out.push_back(icon("icon_vibration", [](Vec2 p) {
        const float phone = std::abs(sdBox(p, {0.0f, 0.0f}, {0.34f, 0.68f}, 0.12f)) - 0.065f;
        const float button = sdCircle(p, {0.0f, -0.5f}, 0.07f);
        const float cone = std::abs(p.y) * 0.94f - std::abs(p.x) * 0.34f;  // within 20 degrees
        const float waves = std::max(std::min(sdRing(p, {0.0f, 0.0f}, 0.6f, 0.055f),
                                              sdRing(p, {0.0f, 0.0f}, 0.84f, 0.055f)),
                                     cone);
        return unite({phone, button, waves});
    }));
    out.push_back(icon("icon_trophy", [](Vec2 p) {
        const float cup = sdPolygon({{-0.58f, 0.86f}, {0.58f, 0.86f}, {0.45f, 0.2f}, {0.14f, -0.06f},
                                     {-0.14f, -0.06f}, {-0.45f, 0.2f}},
                                    p) - 0.03f;
        const float left = std::max(sdRing(p, {-0.55f, 0.5f}, 0.24f, 0.06f), p.x + 0.55f);
        const float right = std::max(sdRing(p, {0.55f, 0.5f}, 0.24f, 0.06f), 0.55f - p.x);
        return unite({cup, left, right, sdBox(p, {0.0f, -0.3f}, {0.08f, 0.26f}),
                      sdBox(p, {0.0f, -0.56f}, {0.26f, 0.07f}, 0.02f),
                      sdBox(p, {0.0f, -0.75f}, {0.44f, 0.12f}, 0.05f)});
    }));
    out.push_back(icon("icon_arrow", [](Vec2 p) {
        return unite({sdBox(p, {-0.28f, 0.0f}, {0.52f, 0.16f}, 0.05f),
                      sdPolygon({{0.12f, 0.6f}, {0.9f, 0.0f}, {0.12f, -0.6f}}, p) - 0.03f});
    }));
    out.push_back(icon("icon_crown", [](Vec2 p) {
        const float body = sdPolygon({{-0.84f, -0.5f}, {-0.84f, 0.42f}, {-0.42f, 0.02f}, {0.0f, 0.66f},
                                      {0.42f, 0.02f}, {0.84f, 0.42f}, {0.84f, -0.5f}},
                                     p) - 0.03f;
        return unite({body, sdCircle(p, {-0.84f, 0.5f}, 0.12f), sdCircle(p, {0.0f, 0.76f}, 0.12f),
                      sdCircle(p, {0.84f, 0.5f}, 0.12f), sdBox(p, {0.0f, -0.7f}, {0.87f, 0.11f}, 0.04f)});
    }));
    const auto plus = [](Vec2 p) {
        return unite({sdBox(p, {0.0f, 0.0f}, {0.78f, 0.19f}, 0.1f), sdBox(p, {0.0f, 0.0f}, {0.19f, 0.78f}, 0.1f)});
    };
    out.push_back(icon("icon_plus", plus));
    out.push_back(icon("icon_close", [plus](Vec2 p) { return plus(rotate(p, 45.0f)); }));
    out.push_back(icon("icon_check", [](Vec2 p) {
        return std::min(sdSegment(p, {-0.62f, 0.02f}, {-0.18f, -0.45f}, 0.14f),
                        sdSegment(p, {-0.18f, -0.45f}, {0.66f, 0.52f}, 0.14f));
    }));
    return out;
}

}  // namespace

const std::vector<SpriteImage>& builtInSprites() {
    static const std::vector<SpriteImage> sprites = drawAll();
    return sprites;
}

}  // namespace engine::ui
