// The icon is a stack of flat shapes in icon space ([-1, 1] on both axes, y up),
// painted back to front at every sample point. Each shape is a signed distance
// (negative inside), which makes an outline nothing more than the same shape grown
// by the outline's width: at 64 px the dark rims are what keep the car and the crown
// readable against the background.

#include "game/assets/DesktopIcon.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <initializer_list>

#include "engine/core/Math.h"
#include "engine/ui/SpriteArt.h"
#include "game/Palette.h"

using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

namespace {

constexpr int kSamplesPerAxis = 4;

// ---- colours ----------------------------------------------------------------------
const Vec4 kSkyTop = palette::rgb(70, 116, 232);
const Vec4 kSkyBottom = palette::rgb(30, 28, 96);
const Vec4 kGlow = palette::rgb(255, 214, 120);
const Vec4 kAsphalt = palette::rgb(22, 20, 58);
const Vec4 kInk = palette::rgb(18, 14, 34);  // outlines
const Vec4 kBodyTop = palette::rgb(255, 92, 84);
const Vec4 kBodyBottom = palette::rgb(186, 26, 48);
const Vec4 kGlass = palette::rgb(176, 226, 255);
const Vec4 kTyre = palette::rgb(34, 32, 44);
const Vec4 kRim = palette::rgb(214, 218, 230);
const Vec4 kHeadlight = palette::rgb(255, 244, 170);
const Vec4 kTailLight = palette::rgb(120, 16, 30);
const Vec4 kCrownShade = palette::rgb(214, 138, 24);
const Vec4 kGem = palette::rgb(236, 40, 90);

// ---- distances --------------------------------------------------------------------
// The UI art's distance functions; a box's `half` includes its corner rounding.
using engine::ui::art::sdBox;
using engine::ui::art::sdCircle;

// A convex polygon, corners counter-clockwise. Outside it is the distance to the
// farthest edge line, which is exact enough for outlines a few pixels wide (and
// allocates nothing, unlike the exact polygon distance, in a loop of a million samples).
float convex(Vec2 p, std::initializer_list<Vec2> corners) {
    float inside = 1e9f;  // distance to the nearest edge line, negative past it
    const Vec2* v = corners.begin();
    const std::size_t n = corners.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 a = v[i], b = v[(i + 1) % n];
        const Vec2 edge = glm::normalize(b - a);
        inside = std::min(inside, edge.x * (p.y - a.y) - edge.y * (p.x - a.x));  // left of a->b
    }
    return -inside;
}

// ---- the picture --------------------------------------------------------------------
// Paints `colour` over `dst` where `d` is inside.
void layer(Vec4& dst, float d, Vec4 colour) {
    if (d >= 0.0f) return;
    const float a = colour.a;
    dst = Vec4(Vec3(colour) * a + Vec3(dst) * (1.0f - a), a + dst.a * (1.0f - a));
}

// The car faces right: body, cabin with two windows, two wheels, a headlight.
void paintCar(Vec4& c, Vec2 p) {
    constexpr float kRimWidth = 0.05f;
    if (std::abs(p.x) > 0.94f || p.y < -0.74f || p.y > 0.36f) return;  // nothing of it out here
    const float body = sdBox(p, {0.0f, -0.2f}, {0.8f, 0.19f}, 0.13f);
    const float cabin =
        convex(p, {{-0.52f, -0.06f}, {0.44f, -0.06f}, {0.2f, 0.25f}, {-0.4f, 0.25f}}) - 0.04f;
    const Vec2 wheels[] = {{-0.46f, -0.4f}, {0.47f, -0.4f}};

    const float shadow = sdBox(p, {0.02f, -0.62f}, {0.86f, 0.06f}, 0.06f);
    layer(c, shadow, Vec4(0.0f, 0.0f, 0.0f, 0.35f));
    layer(c, std::min(body, cabin) - kRimWidth, kInk);
    for (Vec2 w : wheels)
        layer(c, sdCircle(p, w, 0.21f + kRimWidth), kInk);

    // The paint darkens from the roof (t = 1) down to the sills (t = 0).
    const float t = glm::clamp((p.y + 0.4f) / 0.65f, 0.0f, 1.0f);
    layer(c, std::min(body, cabin), glm::mix(kBodyBottom, kBodyTop, t));
    // A shine along the shoulder line reads as a glossy panel.
    layer(c, std::max(body, std::abs(p.y + 0.07f) - 0.025f),
          glm::mix(kBodyTop, palette::kWhite, 0.55f));
    // Two panes with a pillar between them.
    layer(c, std::max(cabin + 0.06f, 0.035f - std::abs(p.x + 0.09f)), kGlass);
    layer(c, sdBox(p, {0.74f, -0.14f}, {0.07f, 0.05f}, 0.03f), kHeadlight);
    layer(c, sdBox(p, {-0.76f, -0.14f}, {0.05f, 0.045f}, 0.02f), kTailLight);

    for (Vec2 w : wheels) {
        layer(c, sdCircle(p, w, 0.21f), kTyre);
        layer(c, sdCircle(p, w, 0.1f), kRim);
        layer(c, sdCircle(p, w, 0.035f), kTyre);
    }
}

// The leader's crown, tipped a little to the right as if it had just landed.
void paintCrown(Vec4& c, Vec2 p) {
    constexpr float kRimWidth = 0.045f;
    const Vec2 pivot(0.06f, 0.58f);
    const Vec2 q = pivot + engine::ui::art::rotate(p - pivot, 12.0f);
    if (q.x < -0.47f || q.x > 0.58f || q.y < 0.27f || q.y > 0.99f) return;
    const float band = sdBox(q, {0.06f, 0.41f}, {0.4f, 0.075f}, 0.03f);
    const float points = std::min({convex(q, {{-0.34f, 0.42f}, {-0.02f, 0.42f}, {-0.32f, 0.74f}}),
                                   convex(q, {{-0.2f, 0.42f}, {0.32f, 0.42f}, {0.06f, 0.84f}}),
                                   convex(q, {{0.14f, 0.42f}, {0.46f, 0.42f}, {0.44f, 0.74f}})});
    const Vec2 tips[] = {{-0.33f, 0.75f}, {0.06f, 0.86f}, {0.45f, 0.75f}};
    float crown = std::min(band, points);
    for (Vec2 tip : tips)
        crown = std::min(crown, sdCircle(q, tip, 0.065f));

    layer(c, crown - kRimWidth, kInk);
    const float t = glm::clamp((q.y - 0.34f) / 0.5f, 0.0f, 1.0f);
    layer(c, crown, glm::mix(kCrownShade, palette::kGold, 0.35f + 0.65f * t));
    layer(c, std::max(band, std::abs(q.y - 0.41f) - 0.022f), kCrownShade);
    layer(c, sdCircle(q, {0.06f, 0.41f}, 0.05f), kGem);
}

Vec4 sample(Vec2 p) {
    Vec4 c(0.0f);
    const float tile = sdBox(p, {0.0f, 0.0f}, {0.96f, 0.96f}, 0.34f);
    const float t = glm::clamp(p.y * 0.5f + 0.5f, 0.0f, 1.0f);
    layer(c, tile, glm::mix(kSkyBottom, kSkyTop, t));
    // Floodlight glow behind the crown, then the arena floor.
    const float glow = std::max(0.0f, 1.0f - glm::length(p - Vec2(0.06f, 0.55f)) / 0.75f);
    layer(c, std::max(tile, sdCircle(p, {0.06f, 0.55f}, 0.75f)),
          Vec4(Vec3(kGlow), 0.45f * glow * glow));
    layer(c, std::max(tile, p.y + 0.5f), kAsphalt);
    paintCar(c, p);
    paintCrown(c, p);
    return c;  // premultiplied
}

}  // namespace

DesktopIcon drawDesktopIcon(int size) {
    assert(size >= 16 && size <= 1024 && "drawDesktopIcon: size out of range");
    DesktopIcon icon{size, std::vector<std::uint8_t>(static_cast<std::size_t>(size) * size * 4)};
    const float pixel = 2.0f / static_cast<float>(size);
    constexpr float kWeight = 1.0f / (kSamplesPerAxis * kSamplesPerAxis);
    for (int row = 0; row < size; ++row)
        for (int col = 0; col < size; ++col) {
            Vec4 sum(0.0f);
            for (int sy = 0; sy < kSamplesPerAxis; ++sy)
                for (int sx = 0; sx < kSamplesPerAxis; ++sx) {
                    const float x = -1.0f + (col + (sx + 0.5f) / kSamplesPerAxis) * pixel;
                    const float y = 1.0f - (row + (sy + 0.5f) / kSamplesPerAxis) * pixel;
                    sum += sample({x, y}) * kWeight;
                }
            const float alpha = sum.a;
            const Vec3 straight = alpha > 0.0f ? Vec3(sum) / alpha : Vec3(0.0f);
            std::uint8_t* out = &icon.rgba[(static_cast<std::size_t>(row) * size + col) * 4];
            for (int k = 0; k < 3; ++k)
                out[k] = static_cast<std::uint8_t>(engine::clamp01(straight[k]) * 255.0f + 0.5f);
            out[3] = static_cast<std::uint8_t>(engine::clamp01(alpha) * 255.0f + 0.5f);
        }
    return icon;
}
