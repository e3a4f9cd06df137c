/*
 * Turns text into glyph pictures and metrics for drawing. A Font holds a chain of faces, with
 * fallbacks opened only as characters ask for them, and the first face sets the scale of the
 * others. For each bake size in use it owns a FontAtlas, which on a glyph's first request
 * rasterises it, widens it into an outline and packs both into an alpha texture, with colour
 * pictures in a second one. FontLibrary makes the regular and bold fonts on first use. Face
 * choices and glyphs are cached, failures included, so the first request does the costly work.
 */
#include "engine/ui/Font.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <tuple>
#include <utility>

#include <hb-ot.h>
#include <stb_image.h>

#include "engine/core/Log.h"
#include "engine/ui/FontFace.h"
#include "engine/ui/Text.h"

namespace engine::ui {
namespace {

// Exact squared Euclidean distance transform of one row or column (Felzenszwalb and
// Huttenlocher): d[q] = min over p of (q - p)^2 + f[p].
void distance1d(const float* f, int n, float* d, int* v, float* z) {
    // v holds the positions whose parabolas form the lower envelope, and z[k] is where parabola k
    // takes over, so z needs n + 1 entries. For f = {0, 4, 0} the middle parabola joins at 2.5,
    // but is dropped because the last one crosses it at -0.5; the last then joins at 1, and the
    // result is {0, 1, 0}.
    int k = 0;
    v[0] = 0;
    z[0] = -std::numeric_limits<float>::infinity();
    z[1] = std::numeric_limits<float>::infinity();
    for (int q = 1; q < n; ++q) {
        float s;
        while (true) {
            const int p = v[k];
            s = ((f[q] + float(q) * q) - (f[p] + float(p) * p)) / (2.0f * (q - p));
            if (s > z[k] || k == 0) break;
            --k;
        }
        if (s <= z[k]) s = z[k];
        ++k;
        v[k] = q;
        z[k] = s;
        z[k + 1] = std::numeric_limits<float>::infinity();
    }
    // The boundaries rise with k, so one forward walk over q finds the lowest parabola for each
    // position and the pass stays linear.
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (z[k + 1] < q)
            ++k;
        d[q] = float(q - v[k]) * float(q - v[k]) + f[v[k]];
    }
}

// Coverage of the dilated glyph: solid within `radius` pixels of the glyph, with a
// one-pixel ramp at its outer edge.
std::vector<float> dilate(const std::vector<float>& coverage, int w, int h, float radius) {
    // Large but finite: distance1d() subtracts two of these values, and infinity minus infinity
    // would give NaN.
    constexpr float kFar = 1e10f;
    std::vector<float> grid(coverage.size());
    for (std::size_t i = 0; i < coverage.size(); ++i)
        grid[i] = coverage[i] >= 0.5f ? 0.0f : kFar;
    const int n = std::max(w, h);
    std::vector<float> f(n), d(n), z(n + 1);
    std::vector<int> v(n);
    // Columns first, then rows over the column results: squared distances along the two axes add
    // up, so two one-dimensional passes give the exact distance in the plane.
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y)
            f[y] = grid[std::size_t(y) * w + x];
        distance1d(f.data(), h, d.data(), v.data(), z.data());
        for (int y = 0; y < h; ++y)
            grid[std::size_t(y) * w + x] = d[y];
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            f[x] = grid[std::size_t(y) * w + x];
        distance1d(f.data(), w, d.data(), v.data(), z.data());
        for (int x = 0; x < w; ++x)
            grid[std::size_t(y) * w + x] = d[x];
    }
    std::vector<float> out(coverage.size());
    // The grid holds squared distances, hence the root. With a radius of 3, a texel 2.5 px away
    // gets 1, one at 3 px gets 0.5 and one at 3.5 px gets 0; the maximum keeps the glyph's own
    // soft edge from getting fainter.
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = std::max(coverage[i], clamp01(radius + 0.5f - std::sqrt(grid[i])));
    return out;
}

// Resampling weights along one axis: an area average when shrinking, linear when
// growing. For each destination texel, its source texels and their weights.
struct Tap {
    int index;
    float weight;
};
std::vector<std::vector<Tap>> resampleTaps(int from, int to) {
    std::vector<std::vector<Tap>> taps(static_cast<std::size_t>(to));
    const float step = static_cast<float>(from) / static_cast<float>(to);
    for (int d = 0; d < to; ++d) {
        std::vector<Tap>& out = taps[static_cast<std::size_t>(d)];
        if (step >= 1.0f) {
            // The destination texel covers a to b of the source, and each source texel counts by
            // its overlap. From 3 to 2 texels, step is 1.5, and texel 0 takes 1 / 1.5 of source 0
            // and 0.5 / 1.5 of source 1.
            const float a = d * step, b = a + step;
            for (int i = static_cast<int>(a); i < from && static_cast<float>(i) < b; ++i) {
                const float w = std::min(b, i + 1.0f) - std::max(a, static_cast<float>(i));
                if (w > 0.0f) out.push_back({i, w / step});
            }
        } else {
            // The halves line up texel centres. From 2 to 4 texels, texel 1 has c = 0.25 and mixes
            // 0.75 of source 0 with 0.25 of source 1. At the ends both taps are clamped to the
            // same texel, so the weights still add up to 1.
            const float c = (d + 0.5f) * step - 0.5f;
            const int i = static_cast<int>(std::floor(c));
            const float t = c - static_cast<float>(i);
            out.push_back({std::clamp(i, 0, from - 1), 1.0f - t});
            out.push_back({std::clamp(i + 1, 0, from - 1), t});
        }
    }
    return taps;
}

// A straight-alpha RGBA image scaled to w x h, premultiplied (so transparent texels
// do not darken their neighbours), four floats a texel.
std::vector<float> resample(const std::uint8_t* rgba, int iw, int ih, int w, int h) {
    std::vector<float> src(std::size_t(iw) * ih * 4);
    for (std::size_t i = 0; i < std::size_t(iw) * ih; ++i) {
        const float a = rgba[i * 4 + 3] / 255.0f;
        for (int c = 0; c < 3; ++c)
            src[i * 4 + c] = rgba[i * 4 + c] / 255.0f * a;
        src[i * 4 + 3] = a;
    }
    const auto xs = resampleTaps(iw, w), ys = resampleTaps(ih, h);
    std::vector<float> rows(std::size_t(w) * ih * 4, 0.0f), out(std::size_t(w) * h * 4, 0.0f);
    for (int y = 0; y < ih; ++y)
        for (int x = 0; x < w; ++x)
            for (const Tap& t : xs[std::size_t(x)])
                for (int c = 0; c < 4; ++c)
                    rows[(std::size_t(y) * w + x) * 4 + c] +=
                        t.weight * src[(std::size_t(y) * iw + t.index) * 4 + c];
    for (int y = 0; y < h; ++y)
        for (const Tap& t : ys[std::size_t(y)])
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 4; ++c)
                    out[(std::size_t(y) * w + x) * 4 + c] +=
                        t.weight * rows[(std::size_t(t.index) * w + x) * 4 + c];
    return out;
}

// Back to straight alpha for the atlas. Transparent texels take the colour of their
// inked neighbours (two texels out), so bilinear sampling at the picture's edge
// blends towards its own colour rather than towards black.
std::vector<std::uint8_t> straightAlpha(const std::vector<float>& premultiplied, int w, int h) {
    std::vector<float> rgb(std::size_t(w) * h * 3, 0.0f);
    std::vector<bool> known(std::size_t(w) * h, false);
    for (std::size_t i = 0; i < known.size(); ++i) {
        const float a = premultiplied[i * 4 + 3];
        if (a <= 0.0f) continue;
        for (int c = 0; c < 3; ++c)
            rgb[i * 3 + c] = std::min(1.0f, premultiplied[i * 4 + c] / a);
        known[i] = true;
    }
    for (int pass = 0; pass < 2; ++pass) {
        // Filled texels are marked in a copy, so a pass reads only texels known before it and
        // spreads colour by one texel. Their alpha is still taken from the input, so they stay
        // transparent.
        std::vector<bool> next = known;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::size_t i = std::size_t(y) * w + x;
                if (known[i]) continue;
                float sum[3] = {0, 0, 0};
                int n = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                        const std::size_t j = std::size_t(ny) * w + nx;
                        if (!known[j]) continue;
                        for (int c = 0; c < 3; ++c)
                            sum[c] += rgb[j * 3 + c];
                        ++n;
                    }
                if (n == 0) continue;
                for (int c = 0; c < 3; ++c)
                    rgb[i * 3 + c] = sum[c] / static_cast<float>(n);
                next[i] = true;
            }
        known = std::move(next);
    }
    std::vector<std::uint8_t> out(std::size_t(w) * h * 4);
    auto byte = [](float v) { return static_cast<std::uint8_t>(clamp01(v) * 255.0f + 0.5f); };
    for (std::size_t i = 0; i < known.size(); ++i) {
        for (int c = 0; c < 3; ++c)
            out[i * 4 + c] = byte(rgb[i * 3 + c]);
        out[i * 4 + 3] = byte(premultiplied[i * 4 + 3]);
    }
    return out;
}

constexpr std::size_t kShapedCacheSize = 512;  // texts kept shaped per font

// The face goes in the upper 32 bits and the glyph in the lower; resend() takes the key apart the
// same way, so the two must change together.
std::uint64_t glyphKey(int face, std::uint32_t glyphId) {
    // Glyph 0 of every face is the one hollow box.
    return glyphId == 0 ? 0 : (std::uint64_t(face) << 32 | glyphId);
}

}  // namespace

// ---- FontAtlas ------------------------------------------------------------------

FontAtlas::FontAtlas(Font& font, int bakeSize)
    : m_font(font),
      m_bakeSize(bakeSize),
      m_outline(bakeSize * Font::kOutlineShare),
      m_packer(m_texture, 1024, bakeSize * 4, 4096, TexelFormat::Alpha, 4096),
      // Emoji are few in a name: a small sheet that grows like the glyph atlas.
      m_colorPacker(m_colorTexture, 512, bakeSize * 2, 4096, TexelFormat::Rgba, 4096) {
    // The callbacks hold this pointer, so the atlas must stay at one address while its textures
    // can call them. Font keeps each atlas behind a unique_ptr.
    m_texture.resend = [this] { resend(false); };
    m_colorTexture.resend = [this] { resend(true); };
}

FontAtlas::~FontAtlas() = default;

const Glyph& FontAtlas::glyph(int face, std::uint32_t glyphId) {
    // A glyph is baked once, and its entry stays even when nothing could be drawn or packed. A
    // missing one is answered with the box; the recursion ends there, because rasterise() never
    // marks glyph 0 as missing.
    auto [it, inserted] = m_glyphs.try_emplace(glyphKey(face, glyphId));
    if (inserted) bake(face, glyphId, it->second);
    return it->second.missing ? glyph(0, 0) : it->second;
}

const Glyph& FontAtlas::glyph(char32_t codepoint) {
    const int face = codepoint == 0 ? -1 : m_font.faceFor(codepoint);
    if (face < 0) return glyph(0, 0);
    return glyph(face, m_font.face(face).glyphFor(codepoint));
}

void FontAtlas::bake(int faceIndex, std::uint32_t glyphId, Glyph& out) {
    Raster r = rasterise(faceIndex, glyphId, out);
    // Zero width means a glyph with only an advance, such as a space, or one marked missing. A
    // colour glyph goes on past store(): its silhouette and outline are then in the alpha atlas,
    // and its picture still needs a place in the colour atlas.
    if (r.w == 0 || !store(r, out) || r.rgba.empty()) return;
    int cx, cy;
    if (!m_colorPacker.pack(r.w, r.h, cx, cy)) {
        logFull();
        out.w = out.h = 0;
        return;
    }
    m_colorPacker.put(cx, cy, r.w, r.h, std::move(r.rgba));
    out.color = true;
    out.colorX = cx;
    out.colorY = cy;
}

FontAtlas::Raster FontAtlas::rasterise(int faceIndex, std::uint32_t glyphId, Glyph& out) const {
    Raster r;
    // dilate() reaches half a pixel beyond the outline radius, and the margin must hold that: an
    // outline of 3.2 px ends at 3.7, and pad is 5.
    const int pad = static_cast<int>(std::ceil(m_outline)) + 1;
    if (glyphId == 0) {
        // The hollow box stands in for characters no face has.
        const int bw = static_cast<int>(m_bakeSize * 0.5f),
                  bh = static_cast<int>(m_bakeSize * 0.7f);
        const int stroke = std::max(1, m_bakeSize / 16);
        r.w = bw + 2 * pad;
        r.h = bh + 2 * pad;
        r.coverage.assign(std::size_t(r.w) * r.h, 0.0f);
        for (int y = 0; y < bh; ++y)
            for (int x = 0; x < bw; ++x)
                if (x < stroke || y < stroke || x >= bw - stroke || y >= bh - stroke)
                    r.coverage[std::size_t(y + pad) * r.w + x + pad] = 1.0f;
        out.left = 0.05f * m_bakeSize - pad;
        out.top = bh + pad;
        return r;
    }
    const FontFace& face = m_font.face(static_cast<std::size_t>(faceIndex));
    if (face.color) return rasteriseColor(face, glyphId, out);
    const float scale = face.unitScale * m_bakeSize;
    const int index = static_cast<int>(glyphId);
    int x0, y0, x1, y1;
    stbtt_GetGlyphBitmapBox(&face.info, index, scale, scale, &x0, &y0, &x1, &y1);
    if (x1 <= x0 || y1 <= y0) return r;  // a space: advance only
    const int gw = x1 - x0, gh = y1 - y0;
    r.w = gw + 2 * pad;
    r.h = gh + 2 * pad;
    std::vector<unsigned char> bitmap(std::size_t(r.w) * r.h, 0);
    // Drawn at an offset of pad both ways, with the padded width as stride, which leaves an empty
    // margin on each side for the outline.
    stbtt_MakeGlyphBitmap(&face.info, &bitmap[std::size_t(pad) * r.w + pad], gw, gh, r.w, scale,
                          scale, index);
    r.coverage.resize(bitmap.size());
    for (std::size_t i = 0; i < bitmap.size(); ++i)
        r.coverage[i] = bitmap[i] / 255.0f;
    out.left = static_cast<float>(x0 - pad);
    out.top = static_cast<float>(-y0 + pad);  // stb boxes are y down from the baseline
    return r;
}

FontAtlas::Raster FontAtlas::rasteriseColor(const FontFace& face, std::uint32_t glyphId,
                                            Glyph& out) const {
    Raster r;
    // The picture's box from the face's bitmap metrics, in font units, y up.
    hb_glyph_extents_t ext{};
    if (!hb_font_get_glyph_extents(face.hb, glyphId, &ext) || ext.width == 0 || ext.height == 0)
        return r;  // nothing to draw: advance only
    hb_blob_t* png = hb_ot_color_glyph_reference_png(face.hb, glyphId);
    unsigned size = 0;
    const char* data = hb_blob_get_data(png, &size);
    int iw = 0, ih = 0, channels = 0;
    stbi_uc* image = size ? stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(data),
                                                  static_cast<int>(size), &iw, &ih, &channels, 4)
                          : nullptr;
    hb_blob_destroy(png);
    if (!image) {
        logWarning("ui", "colour glyph {} of '{}' could not be decoded; drawn as a box", glyphId,
                   face.source.path);
        out.missing = true;
        return r;
    }
    const float scale = face.unitScale * m_bakeSize;
    const int gw = std::max(1, static_cast<int>(std::lround(ext.width * scale)));
    // HarfBuzz measures the height from the top edge with y up, so it is negative for a normal
    // picture. A tiny picture still keeps one texel.
    const int gh = std::max(1, static_cast<int>(std::lround(-ext.height * scale)));
    const std::vector<float> picture = resample(image, iw, ih, gw, gh);
    stbi_image_free(image);

    // Padded like an outline glyph, so its silhouette can be dilated the same way.
    const int pad = static_cast<int>(std::ceil(m_outline)) + 1;
    r.w = gw + 2 * pad;
    r.h = gh + 2 * pad;
    std::vector<float> padded(std::size_t(r.w) * r.h * 4, 0.0f);
    r.coverage.assign(std::size_t(r.w) * r.h, 0.0f);
    for (int y = 0; y < gh; ++y)
        for (int x = 0; x < gw; ++x) {
            const std::size_t to = std::size_t(y + pad) * r.w + x + pad;
            for (int c = 0; c < 4; ++c)
                padded[to * 4 + c] = picture[(std::size_t(y) * gw + x) * 4 + c];
            r.coverage[to] = picture[(std::size_t(y) * gw + x) * 4 + 3];
        }
    r.rgba = straightAlpha(padded, r.w, r.h);
    out.left = std::round(ext.x_bearing * scale) - pad;
    out.top = std::round(ext.y_bearing * scale) + pad;
    return r;
}

void FontAtlas::logFull() {
    if (!m_fullLogged)
        logError("ui", "font atlas {} px is full; further glyphs are not drawn", m_bakeSize);
    m_fullLogged = true;
}

bool FontAtlas::store(const Raster& r, Glyph& out) {
    int px, py, ox, oy;
    // Both blocks must fit before out gets any place or size, so a glyph that does not fit is
    // never left with only one of its two positions.
    if (!m_packer.pack(r.w, r.h, px, py) || !m_packer.pack(r.w, r.h, ox, oy)) {
        logFull();
        return false;
    }
    out.x = px;
    out.y = py;
    out.outlineX = ox;
    out.outlineY = oy;
    out.w = r.w;
    out.h = r.h;
    putAlpha(r, out);
    return true;
}

void FontAtlas::putAlpha(const Raster& r, const Glyph& at) {
    auto alphaOf = [&](const std::vector<float>& coverage) {
        std::vector<std::uint8_t> alpha(coverage.size());
        for (std::size_t i = 0; i < coverage.size(); ++i)
            alpha[i] = static_cast<std::uint8_t>(clamp01(coverage[i]) * 255.0f + 0.5f);
        return alpha;
    };
    m_packer.put(at.x, at.y, r.w, r.h, alphaOf(r.coverage));
    m_packer.put(at.outlineX, at.outlineY, r.w, r.h,
                 alphaOf(dilate(r.coverage, r.w, r.h, m_outline)));
}

void FontAtlas::resend(bool color) {
    // Blocks still queued were never taken; every other glyph is rasterised again into
    // the place it has, in the order of the places (the same texels as the first time).
    const UiTexture& texture = color ? m_colorTexture : m_texture;
    std::set<std::pair<int, int>> queued;
    for (const UiTexture::Block& b : texture.blocks)
        queued.insert({b.x, b.y});
    std::vector<std::pair<std::uint64_t, const Glyph*>> glyphs;
    for (const auto& [key, g] : m_glyphs)
        if (g.w > 0 && (!color || g.color) &&
            !queued.count(color ? std::pair{g.colorX, g.colorY} : std::pair{g.x, g.y}))
            glyphs.push_back({key, &g});
    std::sort(glyphs.begin(), glyphs.end(), [](const auto& a, const auto& b) {
        return std::tie(a.second->y, a.second->x) < std::tie(b.second->y, b.second->x);
    });
    for (const auto& [key, g] : glyphs) {
        // The new metrics are thrown away: the cached glyph keeps its places and measures, and
        // only its texels are sent again.
        Glyph metrics;
        Raster r = rasterise(static_cast<int>(key >> 32), static_cast<std::uint32_t>(key), metrics);
        if (r.w != g->w || r.h != g->h) continue;  // cannot happen: the same glyph, the same bake
        if (color)
            m_colorPacker.put(g->colorX, g->colorY, r.w, r.h, std::move(r.rgba));
        else
            putAlpha(r, *g);
    }
}

// ---- Font -----------------------------------------------------------------------

Font::Font(const std::string& path) {
    // If the file does not load, the font stays without faces: faceFor() then gives -1, advance()
    // gives 0, and atlasFor() must not be called.
    addFace({path, 0, {}});
}

Font::Font(const FontChain& chain, bool bold)
    : m_bold(bold), m_findMissing(true), m_fallbacks(chain.fallbacks) {
    if (chain.primary.empty() || !addFace(chain.primary)) {
        // Without the UI face no other may be opened, since addFace() would take it as the first
        // and let it set the metrics.
        m_findMissing = false;
        m_fallbacks.clear();
    }
}

bool Font::openNextFallback() {
    while (m_nextFallback < m_fallbacks.size()) {
        const FontSource source = findFallback(m_fallbacks[m_nextFallback++], m_bold);
        // A family that resolves to a face already open (the UI face) adds nothing.
        if (!source.empty() && addFace(source)) return true;
    }
    return false;
}

bool Font::fallbackLeftFor(std::uint32_t script) const {
    // Only families not yet tried count. faceFor() asks this before opening one for a script, so a
    // script that none of them lists opens no files in that step.
    for (std::size_t i = m_nextFallback; i < m_fallbacks.size(); ++i)
        for (const std::string& s : m_fallbacks[i].scripts)
            if (hb_script_from_string(s.c_str(), static_cast<int>(s.size())) ==
                static_cast<hb_script_t>(script))
                return true;
    return false;
}

Font::~Font() = default;

bool Font::addFace(const FontSource& source) {
    // The index is part of the key because one file can hold several faces. The key is kept after
    // a failure too, so a broken file is loaded and reported once.
    const std::string key = source.path + "#" + std::to_string(source.index);
    if (!m_triedFiles.insert(key).second) return false;
    std::string error;
    std::unique_ptr<FontFace> face = FontFace::load(source, error);
    // The UI face sets the metrics, which pictures do not have.
    if (face && face->color && m_faces.empty()) {
        face.reset();
        error = "has colour pictures only, no letters";
    }
    if (!face) {
        if (m_faces.empty())
            logError("ui", "font file '{}' {}; text in this font will not be drawn", source.path,
                     error);
        else
            logWarning("ui", "fallback font '{}' {}; skipped", source.path, error);
        return false;
    }
    if (m_faces.empty()) {
        int ascent, descent, lineGap;
        stbtt_GetFontVMetrics(&face->info, &ascent, &descent, &lineGap);
        // Ascent and descent together make one unit: with an ascent of 1500 and a descent of -500
        // the scale is 1 / 2000, m_ascent is 0.75 and m_descent is 0.25, stored as a positive
        // number. The max avoids a division by zero.
        const float emScale = 1.0f / static_cast<float>(std::max(1, ascent - descent));
        face->unitScale = emScale;
        m_ascent = ascent * emScale;
        m_descent = -descent * emScale;
        m_path = source.path;
    } else {
        // The same em square as the first face: letters of two scripts side by side
        // look of one size.
        const FontFace& first = *m_faces.front();
        // With a first face of 1000 units per em at a scale of 1 / 1250, a face of 2000 units gets
        // 1 / 2500, and the em of both is 0.8.
        face->unitScale = first.unitScale * first.unitsPerEm / face->unitsPerEm;
    }
    m_faces.push_back(std::move(face));
    return true;
}

const FontSource& Font::source(std::size_t index) const {
    return m_faces[index]->source;
}

int Font::faceFor(char32_t codepoint, std::uint32_t script) {
    if (m_faces.empty()) return -1;
    const std::uint64_t key = std::uint64_t(script) << 32 | codepoint;
    if (auto it = m_faceFor.find(key); it != m_faceFor.end()) return it->second;
    int found = -1;
    const auto hbScript = static_cast<hb_script_t>(script);
    // The chain in order, opening fallbacks as the search reaches them: first a face
    // preferred for the script (while one may still be unopened), then any face.
    if (script != 0)
        for (std::size_t i = 0;
             found < 0 && (i < m_faces.size() || (fallbackLeftFor(script) && openNextFallback()));
             ++i)
            if (m_faces[i]->prefers(hbScript) && m_faces[i]->glyphFor(codepoint))
                found = static_cast<int>(i);
    // Faces already open are tried before another is opened. Opening one appends it to m_faces, so
    // i is a valid index once openNextFallback() returns true. The search starts again at 0
    // because the loop above accepted only faces that prefer the script.
    for (std::size_t i = 0; found < 0 && (i < m_faces.size() || openNextFallback()); ++i)
        if (m_faces[i]->glyphFor(codepoint)) found = static_cast<int>(i);
    // Control and space characters never send the search to the system.
    if (found < 0 && m_findMissing && codepoint > 0x20 && codepoint != 0xFFFD) {
        const FontSource source = findFontFor(codepoint, m_bold);
        if (!source.empty() && addFace(source) && m_faces.back()->glyphFor(codepoint))
            found = static_cast<int>(m_faces.size() - 1);
    }
    // A failed search is kept as well, so the system is asked at most once per script and
    // character. Faces opened later do not change an answer already stored.
    m_faceFor.emplace(key, found);
    return found;
}

float Font::advance(char32_t codepoint) {
    if (m_faces.empty()) return 0.0f;
    auto it = m_advances.find(codepoint);
    if (it != m_advances.end()) return it->second;
    // rasterise() draws the box 0.5 wide after a margin of 0.05, so 0.6 leaves the same margin on
    // its right.
    float em = 0.6f;  // the hollow box
    if (const int f = faceFor(codepoint); f >= 0) {
        const FontFace& face = *m_faces[static_cast<std::size_t>(f)];
        em = hb_font_get_glyph_h_advance(face.hb, face.glyphFor(codepoint)) * face.unitScale;
    }
    m_advances.emplace(codepoint, em);
    return em;
}

FontAtlas& Font::atlasFor(float pixelSize) {
    ENGINE_ASSERT(!m_faces.empty(), "atlasFor on a font that failed to load");
    std::size_t i = 0;
    // A bake size serves text up to 15 percent larger than itself: one of 32 still takes 36 px
    // (the limit is 36.8), but 37 px moves on to the next. Text above the limits takes the last
    // size.
    while (i + 1 < kBakeSizes.size() && pixelSize > kBakeSizes[i] * 1.15f)
        ++i;
    if (!m_atlases[i]) m_atlases[i] = std::make_unique<FontAtlas>(*this, kBakeSizes[i]);
    return *m_atlases[i];
}

const ShapedText& Font::shaped(std::string_view text) {
    // The returned reference holds only until a later call clears the full cache, so it must not
    // be kept across calls for other texts.
    auto it = m_shaped.find(std::string(text));
    if (it != m_shaped.end()) return it->second;
    // Labels that count (timers, gold) would fill the cache; start afresh when full.
    if (m_shaped.size() >= kShapedCacheSize) m_shaped.clear();
    ShapedText& out = m_shaped[std::string(text)];
    shapeText(*this, text, out);
    return out;
}

// ---- FontLibrary ----------------------------------------------------------------

void FontLibrary::load() {
    // Both fonts are made together, so m_regular alone shows that loading was done, even if it
    // gave no usable face.
    if (m_regular) return;
    if (m_directory.empty()) {
        m_regular = std::make_unique<Font>(findUiFonts(false), false);
        m_bold = std::make_unique<Font>(findUiFonts(true), true);
        if (!m_regular->valid())
            logError("ui", "no usable font: the system's font configuration has no sans face");
    } else {
        m_regular = std::make_unique<Font>(m_directory + "/DejaVuSans.ttf");
        m_bold = std::make_unique<Font>(m_directory + "/DejaVuSans-Bold.ttf");
    }
}

bool FontLibrary::usable() {
    load();
    return m_regular->valid();
}

Font& FontLibrary::font(FontStyle style) {
    // The font is returned even when its face did not load; usable() answers that for the regular
    // one only.
    load();
    return style == FontStyle::Bold ? *m_bold : *m_regular;
}

}  // namespace engine::ui
