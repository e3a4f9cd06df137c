// Building the draw list: images (simple, sliced, filled), text with its outline or
// shadow, and the input field caret, in node order. Consecutive quads that use the
// same texture share one command.
//
// A software renderer shades every pixel a triangle covers, visible or not, so the list
// leaves out what cannot change a pixel: anything of alpha 0 (the overlay blends), the
// clear hole of a ring-shaped picture (drawn as a frame round the hole instead of one
// quad) and the clear corners of a round one (drawn inside an octagon).

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBatches.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {
namespace {

class Emitter {
public:
    explicit Emitter(UiDrawList& list) : m_list(list) {}

    // An axis-aligned quad of local space; uvMin is the top-left texel corner.
    void quad(const UiTexture* texture, const Mat4& m, Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax,
              std::uint32_t rgba) {
        if (max.x <= min.x || max.y <= min.y || invisible(rgba)) return;
        use(texture, 6);
        // The overlay drops z, so the matrix acts as a 2D affine map.
        const Vec2 ax(m[0]), ay(m[1]), t(m[3]);
        const Vec2 x0 = ax * min.x, x1 = ax * max.x, y0 = ay * min.y + t, y1 = ay * max.y + t;
        const auto base = static_cast<std::uint32_t>(m_list.vertices.size());
        m_list.vertices.resize(base + 4);
        UiVertex* v = &m_list.vertices[base];
        v[0] = {x0 + y0, {uvMin.x, uvMax.y}, rgba};
        v[1] = {x0 + y1, uvMin, rgba};
        v[2] = {x1 + y1, {uvMax.x, uvMin.y}, rgba};
        v[3] = {x1 + y0, uvMax, rgba};
        const std::size_t ii = m_list.indices.size();
        m_list.indices.resize(ii + 6);
        std::uint32_t* idx = &m_list.indices[ii];
        idx[0] = base, idx[1] = base + 1, idx[2] = base + 2, idx[3] = base, idx[4] = base + 2,
        idx[5] = base + 3;
    }

    // A convex polygon as a fan from its first point; uv maps local space linearly.
    void fan(const UiTexture* texture, const Mat4& m, const std::vector<Vec2>& points, Vec2 uvAt0,
             Vec2 uvPerUnit, std::uint32_t rgba) {
        if (points.size() < 3 || invisible(rgba)) return;
        use(texture, static_cast<std::uint32_t>((points.size() - 2) * 3));
        const auto base = static_cast<std::uint32_t>(m_list.vertices.size());
        for (const Vec2& p : points)
            m_list.vertices.push_back({toScreen(m, p), uvAt0 + p * uvPerUnit, rgba});
        for (std::uint32_t i = 1; i + 1 < points.size(); ++i) {
            m_list.indices.push_back(base);
            m_list.indices.push_back(base + i);
            m_list.indices.push_back(base + i + 1);
        }
    }

    // Triangles of local-space points with their uvs; `indices` index `points`.
    void triangles(const UiTexture* texture, const Mat4& m, const Vec2* points, const Vec2* uvs,
                   std::size_t count, const std::uint32_t* indices, std::size_t indexCount,
                   std::uint32_t rgba) {
        if (invisible(rgba)) return;
        use(texture, static_cast<std::uint32_t>(indexCount));
        const auto base = static_cast<std::uint32_t>(m_list.vertices.size());
        for (std::size_t i = 0; i < count; ++i)
            m_list.vertices.push_back({toScreen(m, points[i]), uvs[i], rgba});
        for (std::size_t i = 0; i < indexCount; ++i)
            m_list.indices.push_back(base + indices[i]);
    }

private:
    // The overlay blends by source alpha: a colour of alpha 0 leaves every pixel as it was.
    static bool invisible(std::uint32_t rgba) { return (rgba >> 24) == 0; }

    void use(const UiTexture* texture, std::uint32_t indexCount) {
        if (m_list.commands.empty() || m_list.commands.back().texture != texture)
            m_list.commands.push_back(
                {texture, static_cast<std::uint32_t>(m_list.indices.size()), 0});
        m_list.commands.back().indexCount += indexCount;
    }

    UiDrawList& m_list;
};

// A sprite's texel box in uv, pulled in by half a texel so stretching never samples
// the neighbour (or the transparent gap) at the edges.
struct SpriteUv {
    Vec2 min{0.0f}, max{0.0f};  // min: top-left
    Vec2 texel{0.0f};           // one texel in uv
};

SpriteUv spriteUv(const Sprite* s, const UiTexture& t) {
    if (!s) return {};
    const Vec2 size(t.width, t.height);
    return {(Vec2(s->x, s->y) + 0.5f) / size,
            (Vec2(s->x + s->width, s->y + s->height) - 0.5f) / size, Vec2(1.0f) / size};
}

void drawSliced(Emitter& e, const UiTexture* tex, const Mat4& m, const UiRect& r, const Sprite& s,
                const SpriteUv& uv, float ppu, std::uint32_t rgba) {
    // Borders on screen: left, bottom, right, top; shrunk together when the rect is small.
    Vec4 b = s.border / std::max(ppu, 0.001f);
    const Vec2 size = r.size();
    const float sx = b.x + b.z > size.x ? size.x / (b.x + b.z) : 1.0f;
    const float sy = b.y + b.w > size.y ? size.y / (b.y + b.w) : 1.0f;
    b = Vec4(b.x * sx, b.y * sy, b.z * sx, b.w * sy);
    const float xs[4] = {r.min.x, r.min.x + b.x, r.max.x - b.z, r.max.x};
    const float ys[4] = {r.min.y, r.min.y + b.y, r.max.y - b.w, r.max.y};
    // uv rows run top to bottom, so the bottom border sits at the high v end.
    const float us[4] = {uv.min.x, uv.min.x + s.border.x * uv.texel.x,
                         uv.max.x - s.border.z * uv.texel.x, uv.max.x};
    const float vs[4] = {uv.max.y, uv.max.y - s.border.y * uv.texel.y,
                         uv.min.y + s.border.w * uv.texel.y, uv.min.y};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            e.quad(tex, m, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j + 1]},
                   {us[i + 1], vs[j]}, rgba);
}

// The boundary point of the unit square [0,1]^2 in direction `degrees` from its centre,
// the square cut by the diamond |x| + |y| <= `reach` round its centre (0: not cut; see
// cornerReach).
Vec2 outlinePoint(float degrees, float reach = 0.0f) {
    const float a = glm::radians(degrees);
    const Vec2 d(std::cos(a), std::sin(a));
    float t = 0.5f / std::max(std::abs(d.x), std::abs(d.y));
    if (reach > 0.0f) t = std::min(t, reach / (std::abs(d.x) + std::abs(d.y)));
    return Vec2(0.5f) + d * t;
}

// The clear hole of a square picture (a ring) stretched over `r`, as the radius in the
// unit square of a polygon of kHoleSides sides, one corner every 360 / kHoleSides degrees
// from 45 (so four point at the square's corners), that lies inside the hole; 0 when it
// has no hole worth the extra triangles. Those cost the renderer's calling thread (a
// software renderer sets up and sorts every triangle there) what the hole saves its
// raster threads only on a large enough ring: an octagon keeps 90 % of the hole with
// half a hexadecagon's triangles, and a hole under kMinHoleArea is left in.
constexpr int kHoleSides = 8;
constexpr float kMinHoleArea = 8000.0f;  // reference pixels
float holeRadius(const Sprite* s, const UiRect& r) {
    if (!s || s->width != s->height || s->width < 2) return 0.0f;
    // Whatever a bilinear read inside this radius mixes is more than a texel's diagonal
    // closer to the centre than any visible texel: transparent. Across the quad, uv runs
    // from texel centre to texel centre, so a texel is 1 / (width - 1) of the square.
    const float texels = s->clearRadius - 1.5f;
    const float radius = texels / static_cast<float>(s->width - 1);
    constexpr float kPi = 3.14159265f;
    if (texels <= 0.0f || kPi * radius * radius < 0.25f) return 0.0f;
    const Vec2 size = r.size();
    const float polygon = 0.5f * kHoleSides * radius * radius * std::sin(2.0f * kPi / kHoleSides);
    if (polygon * std::abs(size.x * size.y) < kMinHoleArea) return 0.0f;
    return radius;
}

// The clear corners of a round picture: a square sprite whose ink lies within its
// inkRadius of the centre, stretched over `r`, leaves nothing to draw outside the diamond
// |x| + |y| <= reach round the unit square's centre, which holds the circle of that
// radius (plus the reach of a bilinear read). The square cut by the diamond is an octagon
// (a diamond, for ink well inside). Returns the reach, or 0 when the corners are not
// worth the extra triangles (under kMinCornerArea reference pixels) or there are none.
constexpr float kMinCornerArea = 1000.0f;
float cornerReach(const Sprite* s, const UiRect& r) {
    if (!s || s->width != s->height || s->width < 2 || s->inkRadius <= 0.0f) return 0.0f;
    // Whatever a bilinear read outside this radius mixes is more than a texel's diagonal
    // farther from the centre than any visible texel: transparent (see holeRadius).
    const float radius = (s->inkRadius + 1.5f) / static_cast<float>(s->width - 1);
    const float reach = radius * std::sqrt(2.0f);
    if (reach >= 1.0f) return 0.0f;
    const float cut =
        reach >= 0.5f ? 2.0f * (1.0f - reach) * (1.0f - reach) : 1.0f - 2.0f * reach * reach;
    const Vec2 size = r.size();
    return cut * std::abs(size.x * size.y) < kMinCornerArea ? 0.0f : reach;
}

// The corners of the unit square cut by the diamond of `reach` (0 < reach < 1), as
// directions from its centre, counter-clockwise from 0 degrees: where the diamond's
// edges meet the square's sides, or the diamond's own corners when it lies inside.
int outlineCorners(float reach, float (&degrees)[8]) {
    if (reach <= 0.5f) {
        for (int q = 0; q < 4; ++q)
            degrees[q] = 90.0f * static_cast<float>(q);
        return 4;
    }
    const float low = glm::degrees(std::atan2(reach - 0.5f, 0.5f));
    for (int q = 0; q < 4; ++q) {
        degrees[2 * q] = 90.0f * static_cast<float>(q) + low;
        degrees[2 * q + 1] = 90.0f * static_cast<float>(q + 1) - low;
    }
    return 8;
}

// Where a point of the unit square lands on `r`, and its uv as the whole quad has it.
struct UnitSquare {
    const UiRect& r;
    const SpriteUv& uv;
    Vec2 point(Vec2 unit) const { return r.min + unit * r.size(); }
    // uv rows run top to bottom: the bottom of the rect is uv.max.y.
    Vec2 uvAt(Vec2 unit) const {
        return {uv.min.x + (uv.max.x - uv.min.x) * unit.x,
                uv.max.y - (uv.max.y - uv.min.y) * unit.y};
    }
};

// A round picture without a hole, as its octagon (see cornerReach) instead of the quad.
void drawCornerless(Emitter& e, const UiTexture* tex, const Mat4& m, const UiRect& r,
                    const SpriteUv& uv, float reach, std::uint32_t rgba) {
    const UnitSquare unit{r, uv};
    float degrees[8];
    const int n = outlineCorners(reach, degrees);
    Vec2 points[8], uvs[8];
    for (int i = 0; i < n; ++i) {
        const Vec2 u = outlinePoint(degrees[i], reach);
        points[i] = unit.point(u);
        uvs[i] = unit.uvAt(u);
    }
    std::uint32_t indices[3 * 6];
    std::size_t indexCount = 0;
    for (std::uint32_t i = 1; i + 1 < static_cast<std::uint32_t>(n); ++i)
        for (std::uint32_t k : {0u, i, i + 1})
            indices[indexCount++] = k;
    e.triangles(tex, m, points, uvs, static_cast<std::size_t>(n), indices, indexCount, rgba);
}

// The sector of the unit square from `start` degrees, `sweep` degrees towards `dir` (1
// counter-clockwise, -1 clockwise), less the hole polygon of radius `hole`, stretched over
// `r` with the uvs of the whole quad: every pixel drawn is shaded as the quad (or the
// fan) would shade it, and the hole's pixels are left out, and the clear corners too
// when `reach` cuts them (see cornerReach; 0: the whole square). Each piece runs from
// one polygon edge to one edge of the outline.
void drawAroundHole(Emitter& e, const UiTexture* tex, const Mat4& m, const UiRect& r,
                    const SpriteUv& uv, float hole, float reach, float start, float dir,
                    float sweep, std::uint32_t rgba) {
    constexpr float kStep = 360.0f / kHoleSides;
    float cuts[kHoleSides + 10];
    int n = 0;
    cuts[n++] = 0.0f;
    auto cutAt = [&](float degrees) {
        const float offset = std::fmod((degrees - start) * dir + 720.0f, 360.0f);
        if (offset > 0.0f && offset < sweep) cuts[n++] = offset;
    };
    for (int k = 0; k < kHoleSides; ++k)
        cutAt(45.0f + kStep * k);
    if (reach > 0.0f) {
        float corners[8];
        const int count = outlineCorners(reach, corners);
        for (int k = 0; k < count; ++k)
            cutAt(corners[k]);
    }
    cuts[n++] = sweep;
    for (int i = 1; i < n; ++i)  // a handful: insertion sort
        for (int j = i; j > 0 && cuts[j - 1] > cuts[j]; --j)
            std::swap(cuts[j - 1], cuts[j]);
    const UnitSquare square{r, uv};
    Vec2 points[4 * (kHoleSides + 9)], uvs[4 * (kHoleSides + 9)];
    std::uint32_t indices[6 * (kHoleSides + 9)];
    std::uint32_t count = 0;
    std::size_t indexCount = 0;
    for (int i = 0; i + 1 < n; ++i) {
        if (cuts[i + 1] <= cuts[i]) continue;
        const float a0 = start + dir * cuts[i], a1 = start + dir * cuts[i + 1];
        // The polygon edge the piece lies on: the one round its middle direction.
        const float edge = std::floor(std::fmod(0.5f * (a0 + a1) - 45.0f + 720.0f, 360.0f) / kStep);
        const float edgeMiddle = 45.0f + kStep * (edge + 0.5f);
        const float apothem = hole * std::cos(glm::radians(0.5f * kStep));
        auto inner = [&](float degrees) {
            const float a = glm::radians(degrees);
            return Vec2(0.5f) + Vec2(std::cos(a), std::sin(a)) *
                                    (apothem / std::cos(glm::radians(degrees - edgeMiddle)));
        };
        const Vec2 unit[4] = {inner(a0), inner(a1), outlinePoint(a1, reach),
                              outlinePoint(a0, reach)};
        for (int j = 0; j < 4; ++j) {
            points[count + j] = square.point(unit[j]);
            uvs[count + j] = square.uvAt(unit[j]);
        }
        for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u})
            indices[indexCount++] = count + k;
        count += 4;
    }
    e.triangles(tex, m, points, uvs, count, indices, indexCount, rgba);
}

// A whole picture: the frame round its clear hole, the octagon inside its clear corners,
// or the quad (`hole`, `reach`: holeRadius and cornerReach, 0 for none).
void drawRound(Emitter& e, const UiTexture* tex, const Mat4& m, const UiRect& r, const SpriteUv& uv,
               float hole, float reach, std::uint32_t rgba) {
    if (hole > 0.0f)
        drawAroundHole(e, tex, m, r, uv, hole, reach, 45.0f, 1.0f, 360.0f, rgba);
    else if (reach > 0.0f)
        drawCornerless(e, tex, m, r, uv, reach, rgba);
    else
        e.quad(tex, m, r.min, r.max, uv.min, uv.max, rgba);
}

void drawFilled(Emitter& e, const UiTexture* tex, const Mat4& m, const UiRect& r, const Image& img,
                const Sprite* sprite, const SpriteUv& uv, std::uint32_t rgba) {
    const float f = clamp01(img.fillAmount);
    if (f <= 0.0f) return;
    const Vec2 size = r.size();
    if (img.fillMethod == FillMethod::Horizontal || img.fillMethod == FillMethod::Vertical) {
        const int axis = img.fillMethod == FillMethod::Horizontal ? 0 : 1;
        Vec2 min = r.min, max = r.max, uvMin = uv.min, uvMax = uv.max;
        // uv y runs downwards: the bottom of the rect is uv.max.y.
        const bool fromLow = img.fillOrigin == 0;
        if (axis == 0) {
            if (fromLow) {
                max.x = min.x + size.x * f;
                uvMax.x = uv.min.x + (uv.max.x - uv.min.x) * f;
            } else {
                min.x = max.x - size.x * f;
                uvMin.x = uv.max.x - (uv.max.x - uv.min.x) * f;
            }
        } else {
            if (fromLow) {
                max.y = min.y + size.y * f;
                uvMin.y = uv.max.y - (uv.max.y - uv.min.y) * f;
            } else {
                min.y = max.y - size.y * f;
                uvMax.y = uv.min.y + (uv.max.y - uv.min.y) * f;
            }
        }
        e.quad(tex, m, min, max, uvMin, uvMax, rgba);
        return;
    }
    const float hole = holeRadius(sprite, r);
    const float reach = cornerReach(sprite, r);
    if (f >= 1.0f) {
        drawRound(e, tex, m, r, uv, hole, reach, rgba);
        return;
    }
    // Radial: the sector from the origin's direction, swept by f of a turn, cut from
    // the rectangle as seen as a unit square (so a quarter fill is a quarter of it).
    static constexpr float kStart[4] = {-90.0f, 0.0f, 90.0f, 180.0f};  // bottom, right, top, left
    const float start = kStart[std::clamp(img.fillOrigin, 0, 3)];
    const float dir = img.fillClockwise ? -1.0f : 1.0f;
    const float sweep = f * 360.0f;
    if (hole > 0.0f) {
        drawAroundHole(e, tex, m, r, uv, hole, reach, start, dir, sweep, rgba);
        return;
    }
    std::vector<Vec2> unit{Vec2(0.5f), outlinePoint(start)};
    float corners[4];
    int n = 0;
    for (float corner : {45.0f, 135.0f, 225.0f, 315.0f}) {
        const float offset = std::fmod((corner - start) * dir + 720.0f, 360.0f);
        if (offset > 0.0f && offset < sweep) corners[n++] = offset;
    }
    for (int i = 1; i < n; ++i)  // at most four: insertion sort
        for (int j = i; j > 0 && corners[j - 1] > corners[j]; --j)
            std::swap(corners[j - 1], corners[j]);
    for (int i = 0; i < n; ++i)
        unit.push_back(outlinePoint(start + dir * corners[i]));
    unit.push_back(outlinePoint(start + dir * sweep));
    std::vector<Vec2> points;
    points.reserve(unit.size());
    for (const Vec2& u : unit)
        points.push_back(r.min + u * size);
    // uv = uvAt0 + local * perUnit, with v flipped (local y up, v down).
    const Vec2 perUnit((uv.max.x - uv.min.x) / size.x, -(uv.max.y - uv.min.y) / size.y);
    const Vec2 uvAt0 = Vec2(uv.min.x, uv.max.y) - r.min * perUnit;
    e.fan(tex, m, points, uvAt0, perUnit, rgba);
}

}  // namespace

void UiSystem::buildDrawList() {
    m_drawList.clear();
    m_stats = {};
    // Text first: laying it out may bake glyphs and grow a font atlas, and every uv
    // must be worked out against the final atlas size.
    for (Node& n : m_nodes)
        if (n.text) n.text->layoutFor(m_fonts, n.frame.rect.size());

    m_sprites.takeFromLibrary();  // pictures the game added since the last draw
    // Painting places a sprite and may grow the atlas, so every picture drawn is painted
    // before any uv is worked out; only the sprites drawn are painted, so a picture
    // never shown costs nothing.
    for (Node& n : m_nodes)
        if (n.image)
            if (const Sprite* sprite = n.image->resolveSprite(m_sprites)) m_sprites.paint(*sprite);
    const UiTexture& spriteTexture = m_sprites.paintedSoFar();
    InputField* focused = m_focused.get();
    const Engine* engine = Engine::currentOrNull();
    const double now = engine ? engine->time().unscaledTime : 0.0;
    const bool caretOn = std::fmod(now - m_focusTime, 1.0) < 0.5;

    Emitter e(m_drawList);
    for (const Node& n : m_nodes) {
        const UiRect& r = n.frame.rect;
        if (Image* img = n.image) {
            ++m_stats.elements;
            const std::uint32_t rgba = packColor(img->drawColor());
            const Sprite* sprite = img->resolveSprite(m_sprites);
            const UiTexture* tex = sprite ? &spriteTexture : nullptr;
            const SpriteUv uv = spriteUv(sprite, spriteTexture);
            if (img->type == ImageType::Filled) {
                drawFilled(e, tex, n.draw, r, *img, sprite, uv, rgba);
            } else if (img->type == ImageType::Sliced && sprite && sprite->border != Vec4(0.0f)) {
                drawSliced(e, tex, n.draw, r, *sprite, uv, img->pixelsPerUnitMultiplier, rgba);
            } else {
                drawRound(e, tex, n.draw, r, uv, holeRadius(sprite, r), cornerReach(sprite, r),
                          rgba);
            }
        }
        if (const Text* text = n.text) {
            ++m_stats.elements;
            const TextLayout& layout = text->layout();
            if (!layout.atlas) continue;
            const UiTexture& t = layout.atlas->texture();
            const Vec2 texSize(t.width, t.height);
            const Vec4 color = text->drawColor();
            const Vec2 origin = r.min;
            if (text->effect != TextEffect::None) {
                Vec4 ec = text->effectColor;
                ec.a *= color.a;
                const std::uint32_t erga = packColor(ec);
                const bool outline = text->effect == TextEffect::Outline;
                const Vec2 offset = outline ? Vec2(0.0f) : text->effectDistance;
                for (const LaidGlyph& g : layout.glyphs) {
                    const Vec2 at = outline ? Vec2(g.glyph->outlineX, g.glyph->outlineY)
                                            : Vec2(g.glyph->x, g.glyph->y);
                    e.quad(&t, n.draw, origin + g.min + offset, origin + g.max + offset,
                           at / texSize, (at + Vec2(g.glyph->w, g.glyph->h)) / texSize, erga);
                }
            }
            const std::uint32_t rgba = packColor(color);
            bool pictures = false;
            for (const LaidGlyph& g : layout.glyphs) {
                pictures = pictures || g.glyph->color;
                if (g.glyph->color) continue;
                const Vec2 at(g.glyph->x, g.glyph->y);
                e.quad(&t, n.draw, origin + g.min, origin + g.max, at / texSize,
                       (at + Vec2(g.glyph->w, g.glyph->h)) / texSize, rgba);
            }
            // Colour glyphs (emoji) keep their own colours; only the text's alpha applies.
            // They come after the letters, so a label costs one more command at most.
            if (pictures) {
                const UiTexture& ct = layout.atlas->colorTexture();
                const Vec2 colorSize(ct.width, ct.height);
                const std::uint32_t white = packColor({1.0f, 1.0f, 1.0f, color.a});
                for (const LaidGlyph& g : layout.glyphs) {
                    if (!g.glyph->color) continue;
                    const Vec2 at(g.glyph->colorX, g.glyph->colorY);
                    e.quad(&ct, n.draw, origin + g.min, origin + g.max, at / colorSize,
                           (at + Vec2(g.glyph->w, g.glyph->h)) / colorSize, white);
                }
            }
            m_stats.glyphs += static_cast<int>(layout.glyphs.size());
            if (focused && caretOn && focused->textComponent.get() == text) {
                const CaretStop stop = layout.caretAt(focused->caretByte());
                const float w = focused->caretWidth;
                const Vec4 cc = focused->caretColor.a > 0.0f ? focused->caretColor : color;
                e.quad(nullptr, n.draw, origin + stop.position + Vec2(-w * 0.5f, -layout.descent),
                       origin + stop.position + Vec2(w * 0.5f, layout.ascent), Vec2(0.0f),
                       Vec2(0.0f), packColor(cc));
            }
        }
    }
    drawFocusRing(m_drawList);
    batchDrawList(m_drawList);
    m_stats.vertices = static_cast<int>(m_drawList.vertices.size());
    m_stats.commands = static_cast<int>(m_drawList.commands.size());
}

void UiSystem::drawFocusRing(UiDrawList& list) {
    if (!focusRingShown()) return;
    const UiBehaviour* focus = m_keyFocus.get();
    for (const Node& n : m_nodes) {
        if (n.button != focus && n.input != focus) continue;
        // A panel opened over the element: no ring until the focus moves into it.
        if (!uncovered(n)) return;
        // A gold frame a little outside the element, over everything, pulsing gently.
        const Engine* engine = Engine::currentOrNull();
        const double now = engine ? engine->time().unscaledTime : 0.0;
        const float pulse = 0.75f + 0.25f * static_cast<float>(std::sin(now * 6.0));
        const std::uint32_t rgba = packColor({1.0f, 0.86f, 0.2f, pulse});
        const float gap = 10.0f, w = 8.0f;
        const Vec2 lo = n.frame.rect.min - Vec2(gap), hi = n.frame.rect.max + Vec2(gap);
        Emitter e(list);
        e.quad(nullptr, n.draw, {lo.x - w, hi.y}, {hi.x + w, hi.y + w}, Vec2(0.0f), Vec2(0.0f),
               rgba);
        e.quad(nullptr, n.draw, {lo.x - w, lo.y - w}, {hi.x + w, lo.y}, Vec2(0.0f), Vec2(0.0f),
               rgba);
        e.quad(nullptr, n.draw, {lo.x - w, lo.y}, {lo.x, hi.y}, Vec2(0.0f), Vec2(0.0f), rgba);
        e.quad(nullptr, n.draw, {hi.x, lo.y}, {hi.x + w, hi.y}, Vec2(0.0f), Vec2(0.0f), rgba);
        return;
    }
}

}  // namespace engine::ui
