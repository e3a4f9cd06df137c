#pragma once
// UI pictures drawn by code from signed distances, so every edge is anti-aliased at
// any angle. A shape is a distance function (negative inside) in icon space, [-1, 1]
// with y up; coverage is the distance in pixels turned into a one-pixel ramp, which
// gives clean edges without supersampling. Shapes combine with unite (union) and cut.
//
// The engine's own shapes, in the sprite library from the start (white or grey, to
// be tinted by the element's colour):
//
//   white                 solid 8 x 8 square
//   circle, ring          256 px disk and ring
//   shadow_round          soft round shadow, black
//   panel_shadow          sliced soft shadow to put under panels, black
//   panel_rounded         sliced panel, corner radius 28, border and top-light gradient
//   panel_rounded_small   the same with radius 14
//   panel_rounded_large   the same with radius 48
//   panel_flat            sliced, radius 20, plain white (bars, fills)
//   pill                  sliced, fully rounded ends (progress bars, tags)
//
// A game draws its own icons with the same tools and adds them to the library.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine::ui {

struct SpriteImage {
    std::string name;
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // straight alpha, row 0 at the top
    Vec4 border{0.0f};               // left, bottom, right, top
};

// What a picture's place in an atlas needs, known before it is drawn.
struct SpriteSize {
    int width = 0, height = 0;
    Vec4 border{0.0f};  // nine-slice borders in pixels: left, bottom, right, top
};

namespace art {

using Sdf = std::function<float(Vec2)>;
using Shade = std::function<Vec4(Vec2 u, float d)>;  // colour at icon point u, distance d (px)

float smoothstep(float a, float b, float x);

// ---- distance functions -------------------------------------------------------------
float sdCircle(Vec2 p, Vec2 c, float r);
float sdBox(Vec2 p, Vec2 c, Vec2 half, float radius = 0.0f);
float sdSegment(Vec2 p, Vec2 a, Vec2 b, float halfWidth);
float sdRing(Vec2 p, Vec2 c, float r, float halfWidth);
// Exact distance to any simple polygon (convex or not).
float sdPolygon(const std::vector<Vec2>& v, Vec2 p);
Vec2 rotate(Vec2 p, float degrees);
float unite(std::initializer_list<float> ds);
float cut(float a, float b);

// ---- painting -------------------------------------------------------------------------
struct Bitmap {
    int w, h;
    std::vector<Vec4> px;  // straight colour, row 0 at the top
    Bitmap(int width, int height)
        : w(width), h(height), px(std::size_t(width) * height, Vec4(0.0f)) {}
};

// Composites a shape over the bitmap. `scale` is pixels per icon unit, `center` the
// pixel position of the icon origin.
void paint(Bitmap& bm, const Sdf& sdf, const Shade& shade, float scale, Vec2 center);
// The bitmap as 8-bit straight RGBA.
SpriteImage finish(std::string name, const Bitmap& bm, Vec4 border = Vec4(0.0f));

// White with a gentle top light, so a tinted icon reads as a shape with depth.
Vec4 iconShade(Vec2 u, float d);
// The size of every icon().
inline constexpr int kIconPixels = 128;
// A kIconPixels square icon of one shape.
SpriteImage icon(std::string name, const Sdf& sdf, const Shade& shade = iconShade);

}  // namespace art

// A picture of the library, drawn when its pixels are first needed; `size` is what
// `draw` makes.
struct SpriteRecipe {
    std::string name;
    SpriteSize size;
    std::function<SpriteImage()> draw;
};

// The engine's own shapes listed above, in that order.
std::vector<SpriteRecipe> builtInShapes();

}  // namespace engine::ui
