// The game's icons, drawn with the engine's signed-distance tools (white with a top
// light, to be tinted by the element's colour; the coin is gold).

#include "game/assets/GameIcons.h"

#include <cmath>
#include <vector>

#include "engine/ui/SpriteLibrary.h"

using engine::clamp01;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;
using engine::ui::SpriteImage;
using namespace engine::ui::art;

namespace {

using engine::ui::SpriteRecipe;

// An icon as the library's recipe: drawn the first time its pixels are read.
SpriteRecipe recipe(const char* name, Sdf sdf, Shade shade = iconShade) {
    // The draw closure outlives this call, so it owns the moved-in sdf and shade. It keeps name
    // only as a pointer, so pass a string literal or something else that lives as long.
    return {
        name, {kIconPixels, kIconPixels}, [name, sdf = std::move(sdf), shade = std::move(shade)] {
            return icon(name, sdf, shade);
        }};
}

// The shapes are distance functions, negative inside and positive outside, with y pointing up.
// Subtracting a constant from one therefore grows the shape and rounds its corners, and max()
// intersects two of them.
std::vector<SpriteRecipe> gameIcons() {
    std::vector<SpriteRecipe> out;
    out.push_back(recipe(
        "icon_coin", [](Vec2 p) { return sdCircle(p, Vec2(0.0f), 0.97f); },
        [](Vec2 p, float) {
            const float r = glm::length(p);
            const Vec3 rim(0.78f, 0.50f, 0.07f), face(1.0f, 0.80f, 0.22f),
                deep(0.86f, 0.58f, 0.10f);
            std::vector<Vec2> star;
            // Ten corners 36 degrees apart, starting straight up, alternate between tip radius
            // 0.44 and notch radius 0.19, which makes five points.
            for (int i = 0; i < 10; ++i) {
                const float a = glm::radians(90.0f + 36.0f * i);
                const float rr = i % 2 ? 0.19f : 0.44f;
                star.push_back(rr * Vec2(std::cos(a), std::sin(a)));
            }
            // The edges are given high to low, so the blend is 1 (face) up to r = 0.80 and falls
            // to 0 (rim) at 0.83.
            Vec3 c = glm::mix(rim, face * (0.92f + 0.08f * p.y), smoothstep(0.83f, 0.80f, r));
            // A dark ring: full strength for r from 0.65 to 0.71, fading out over another 0.02 on
            // either side.
            c = glm::mix(c, deep, 1.0f - smoothstep(0.0f, 0.02f, std::abs(r - 0.68f) - 0.03f));
            // Turns distance into coverage: 0.5 on the star's outline, reaching 1 or 0 at 1/120 of
            // a unit inside or outside it.
            c = glm::mix(c, deep, clamp01(0.5f - sdPolygon(star, p) * 60.0f));
            // Shine across the upper left.
            const float shine = clamp01(0.5f - sdRing(p, Vec2(0.0f), 0.74f, 0.035f) * 60.0f) *
                                smoothstep(0.2f, 0.6f, (-p.x + p.y) * 0.7071f);
            c = glm::mix(c, Vec3(1.0f, 0.97f, 0.85f), shine * 0.8f);
            return Vec4(c, 1.0f);
        }));
    out.push_back(recipe("icon_skull", [](Vec2 p) {
        float d = unite(
            {sdCircle(p, {0.0f, 0.18f}, 0.72f), sdBox(p, {0.0f, -0.5f}, {0.42f, 0.3f}, 0.12f)});
        // The holes are cut after the union; a shape united later would fill them in again.
        d = cut(d, sdCircle(p, {-0.3f, 0.1f}, 0.2f));
        d = cut(d, sdCircle(p, {0.3f, 0.1f}, 0.2f));
        d = cut(d, sdPolygon({{0.0f, -0.08f}, {-0.11f, -0.3f}, {0.11f, -0.3f}}, p));
        for (float x : {-0.18f, 0.0f, 0.18f})
            d = cut(d, sdBox(p, {x, -0.72f}, {0.035f, 0.14f}));
        return d;
    }));
    out.push_back(recipe("icon_star", [](Vec2 p) {
        std::vector<Vec2> v;
        for (int i = 0; i < 10; ++i) {
            const float a = glm::radians(90.0f + 36.0f * i);
            const float r = i % 2 ? 0.4f : 0.92f;
            // The shift evens out the star's height: its tips would span -0.74 to 0.92, and now
            // span -0.79 to 0.87 before rounding.
            v.push_back(r * Vec2(std::cos(a), std::sin(a)) + Vec2(0.0f, -0.05f));
        }
        return sdPolygon(v, p) - 0.04f;
    }));
    out.push_back(recipe("icon_lock", [](Vec2 p) {
        const float body = sdBox(p, {0.0f, -0.32f}, {0.72f, 0.58f}, 0.14f);
        // The max() with 0.32 - p.y keeps only the ring's upper half. The two boxes carry its ends
        // from y = 0.32 down to 0.08, below the body's top at 0.26, so no gap shows.
        const float shackle = unite({std::max(sdRing(p, {0.0f, 0.32f}, 0.45f, 0.12f), 0.32f - p.y),
                                     sdBox(p, {-0.45f, 0.2f}, {0.12f, 0.12f}),
                                     sdBox(p, {0.45f, 0.2f}, {0.12f, 0.12f})});
        const float hole =
            unite({sdCircle(p, {0.0f, -0.22f}, 0.14f), sdBox(p, {0.0f, -0.44f}, {0.06f, 0.2f})});
        return cut(unite({body, shackle}), hole);
    }));
    out.push_back(recipe("icon_play", [](Vec2 p) {
        // The offset rounds the corners and also grows the triangle by 0.1, so its tip reaches x =
        // 0.85.
        return sdPolygon({{-0.5f, 0.72f}, {-0.5f, -0.72f}, {0.75f, 0.0f}}, p) - 0.1f;
    }));
    out.push_back(recipe("icon_gear", [](Vec2 p) {
        float d = sdCircle(p, {0.0f, 0.0f}, 0.62f);
        // Turning the sample point instead of the box repeats one tooth every 45 degrees. The
        // tooth starts at x = 0.56, inside the 0.62 disc, so it stays attached.
        for (int k = 0; k < 8; ++k)
            d = std::min(d, sdBox(rotate(p, -45.0f * k), {0.76f, 0.0f}, {0.2f, 0.15f}, 0.05f));
        return cut(d, sdCircle(p, {0.0f, 0.0f}, 0.28f));
    }));
    out.push_back(recipe("icon_music", [](Vec2 p) {
        // A tilted ellipse: dividing by the radii gives a unit circle, and scaling back by the
        // smaller radius gives an approximate distance. It is right along the short axis but too
        // small along the long one: 0.1 past the long end reads as about 0.07.
        const auto head = [&](Vec2 c) {
            const Vec2 q = rotate(p - c, 20.0f) / Vec2(0.27f, 0.19f);
            return (glm::length(q) - 1.0f) * 0.19f;
        };
        // The beam's ends at x = -0.325 and 0.765 match the stems' outer sides, and the stems stop
        // inside the beam. Move these together.
        return unite(
            {head({-0.48f, -0.62f}), head({0.5f, -0.45f}),
             sdBox(p, {-0.27f, 0.05f}, {0.055f, 0.67f}), sdBox(p, {0.71f, 0.22f}, {0.055f, 0.67f}),
             sdPolygon({{-0.325f, 0.5f}, {0.765f, 0.67f}, {0.765f, 0.92f}, {-0.325f, 0.75f}}, p)});
    }));
    out.push_back(recipe("icon_vibration", [](Vec2 p) {
        // abs() turns the filled box into its outline, a line reaching 0.065 to each side of the
        // edge.
        const float phone = std::abs(sdBox(p, {0.0f, 0.0f}, {0.34f, 0.68f}, 0.12f)) - 0.065f;
        const float button = sdCircle(p, {0.0f, -0.5f}, 0.07f);
        // The factors are about cos 20 and sin 20, and abs() mirrors the wedge to both sides. At
        // (0.6, 0.1) the result is -0.11, so the wave is kept; at (0.6, 0.3) it is +0.08, so it is
        // cut away.
        const float cone = std::abs(p.y) * 0.94f - std::abs(p.x) * 0.34f;  // within 20 degrees
        const float waves = std::max(
            std::min(sdRing(p, {0.0f, 0.0f}, 0.6f, 0.055f), sdRing(p, {0.0f, 0.0f}, 0.84f, 0.055f)),
            cone);
        return unite({phone, button, waves});
    }));
    out.push_back(recipe("icon_trophy", [](Vec2 p) {
        const float cup = sdPolygon({{-0.58f, 0.86f},
                                     {0.58f, 0.86f},
                                     {0.45f, 0.2f},
                                     {0.14f, -0.06f},
                                     {-0.14f, -0.06f},
                                     {-0.45f, 0.2f}},
                                    p) -
                          0.03f;
        // Each handle is the half of a ring facing away from the cup.
        const float left = std::max(sdRing(p, {-0.55f, 0.5f}, 0.24f, 0.06f), p.x + 0.55f);
        const float right = std::max(sdRing(p, {0.55f, 0.5f}, 0.24f, 0.06f), 0.55f - p.x);
        // The stem's top at y = -0.04 overlaps the cup, whose rounded bottom is at -0.09.
        return unite({cup, left, right, sdBox(p, {0.0f, -0.3f}, {0.08f, 0.26f}),
                      sdBox(p, {0.0f, -0.56f}, {0.26f, 0.07f}, 0.02f),
                      sdBox(p, {0.0f, -0.75f}, {0.44f, 0.12f}, 0.05f)});
    }));
    out.push_back(recipe("icon_arrow", [](Vec2 p) {
        return unite({sdBox(p, {-0.28f, 0.0f}, {0.52f, 0.16f}, 0.05f),
                      sdPolygon({{0.12f, 0.6f}, {0.9f, 0.0f}, {0.12f, -0.6f}}, p) - 0.03f});
    }));
    // The marker's strength cue: an open chevron, pointing up (turned over for down).
    out.push_back(recipe("icon_chevron", [](Vec2 p) {
        return std::min(sdSegment(p, {-0.66f, -0.3f}, {0.0f, 0.36f}, 0.24f),
                        sdSegment(p, {0.0f, 0.36f}, {0.66f, -0.3f}, 0.24f));
    }));
    out.push_back(recipe("icon_crown", [](Vec2 p) {
        const float body = sdPolygon({{-0.84f, -0.5f},
                                      {-0.84f, 0.42f},
                                      {-0.42f, 0.02f},
                                      {0.0f, 0.66f},
                                      {0.42f, 0.02f},
                                      {0.84f, 0.42f},
                                      {0.84f, -0.5f}},
                                     p) -
                           0.03f;
        // The three balls sit over the spike tips, so they must move with the body's corners. The
        // band stays separate, with a narrow gap under the body.
        return unite({body, sdCircle(p, {-0.84f, 0.5f}, 0.12f), sdCircle(p, {0.0f, 0.76f}, 0.12f),
                      sdCircle(p, {0.84f, 0.5f}, 0.12f),
                      sdBox(p, {0.0f, -0.7f}, {0.87f, 0.11f}, 0.04f)});
    }));
    const auto plus = [](Vec2 p) {
        return unite({sdBox(p, {0.0f, 0.0f}, {0.78f, 0.19f}, 0.1f),
                      sdBox(p, {0.0f, 0.0f}, {0.19f, 0.78f}, 0.1f)});
    };
    out.push_back(recipe("icon_plus", plus));
    // Captures plus by value, because the recipe runs after this function has returned.
    out.push_back(recipe("icon_close", [plus](Vec2 p) { return plus(rotate(p, 45.0f)); }));
    out.push_back(recipe("icon_check", [](Vec2 p) {
        return std::min(sdSegment(p, {-0.62f, 0.02f}, {-0.18f, -0.45f}, 0.14f),
                        sdSegment(p, {-0.18f, -0.45f}, {0.66f, 0.52f}, 0.14f));
    }));
    return out;
}

}  // namespace

// The list is a temporary that lives until the loop ends, so each name and draw function can be
// moved out of it.
void registerGameIcons() {
    for (SpriteRecipe& r : gameIcons())
        engine::ui::SpriteLibrary::add(std::move(r.name), r.size, std::move(r.draw));
}
