#include "engine/ui/Font.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/ui/FontFace.h"
#include "engine/ui/Text.h"

namespace engine::ui {
namespace {

// Exact squared Euclidean distance transform of one row or column (Felzenszwalb and
// Huttenlocher): d[q] = min over p of (q - p)^2 + f[p].
void distance1d(const float* f, int n, float* d, int* v, float* z) {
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
    constexpr float kFar = 1e10f;
    std::vector<float> grid(coverage.size());
    for (std::size_t i = 0; i < coverage.size(); ++i)
        grid[i] = coverage[i] >= 0.5f ? 0.0f : kFar;
    const int n = std::max(w, h);
    std::vector<float> f(n), d(n), z(n + 1);
    std::vector<int> v(n);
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
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = std::max(coverage[i], clamp01(radius + 0.5f - std::sqrt(grid[i])));
    return out;
}

constexpr std::size_t kShapedCacheSize = 512;  // texts kept shaped per font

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
      m_packer(m_texture, 1024, bakeSize * 4, 4096, TexelFormat::Alpha, 4096) {}

FontAtlas::~FontAtlas() = default;

const Glyph& FontAtlas::glyph(int face, std::uint32_t glyphId) {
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
    const int pad = static_cast<int>(std::ceil(m_outline)) + 1;
    if (glyphId == 0) {
        // The hollow box stands in for characters no face has.
        const int bw = static_cast<int>(m_bakeSize * 0.5f),
                  bh = static_cast<int>(m_bakeSize * 0.7f);
        const int stroke = std::max(1, m_bakeSize / 16);
        const int w = bw + 2 * pad, h = bh + 2 * pad;
        std::vector<float> coverage(std::size_t(w) * h, 0.0f);
        for (int y = 0; y < bh; ++y)
            for (int x = 0; x < bw; ++x)
                if (x < stroke || y < stroke || x >= bw - stroke || y >= bh - stroke)
                    coverage[std::size_t(y + pad) * w + x + pad] = 1.0f;
        out.left = 0.05f * m_bakeSize - pad;
        out.top = bh + pad;
        store(coverage, w, h, out);
        return;
    }
    const FontFace& face = m_font.face(static_cast<std::size_t>(faceIndex));
    const float scale = face.unitScale * m_bakeSize;
    const int index = static_cast<int>(glyphId);
    int x0, y0, x1, y1;
    stbtt_GetGlyphBitmapBox(&face.info, index, scale, scale, &x0, &y0, &x1, &y1);
    if (x1 <= x0 || y1 <= y0) return;  // a space: advance only
    const int gw = x1 - x0, gh = y1 - y0;
    const int w = gw + 2 * pad, h = gh + 2 * pad;
    std::vector<unsigned char> bitmap(std::size_t(w) * h, 0);
    stbtt_MakeGlyphBitmap(&face.info, &bitmap[std::size_t(pad) * w + pad], gw, gh, w, scale, scale,
                          index);
    std::vector<float> coverage(bitmap.size());
    for (std::size_t i = 0; i < bitmap.size(); ++i)
        coverage[i] = bitmap[i] / 255.0f;
    out.left = static_cast<float>(x0 - pad);
    out.top = static_cast<float>(-y0 + pad);  // stb boxes are y down from the baseline
    store(coverage, w, h, out);
}

void FontAtlas::store(std::vector<float>& coverage, int w, int h, Glyph& out) {
    int px, py, ox, oy;
    if (!m_packer.pack(w, h, px, py) || !m_packer.pack(w, h, ox, oy)) {
        if (!m_fullLogged)
            logError("ui", "font atlas {} px is full; further glyphs are not drawn", m_bakeSize);
        m_fullLogged = true;
        return;
    }
    const std::vector<float> outline = dilate(coverage, w, h, m_outline);
    std::vector<std::uint8_t> alpha(std::size_t(w) * h);
    for (std::size_t i = 0; i < coverage.size(); ++i)
        alpha[i] = static_cast<std::uint8_t>(clamp01(coverage[i]) * 255.0f + 0.5f);
    m_packer.write(px, py, w, h, alpha.data());
    for (std::size_t i = 0; i < outline.size(); ++i)
        alpha[i] = static_cast<std::uint8_t>(clamp01(outline[i]) * 255.0f + 0.5f);
    m_packer.write(ox, oy, w, h, alpha.data());
    out.x = px;
    out.y = py;
    out.outlineX = ox;
    out.outlineY = oy;
    out.w = w;
    out.h = h;
}

// ---- Font -----------------------------------------------------------------------

Font::Font(const std::string& path) {
    addFace({path, 0, {}});
}

Font::Font(const FontChain& chain, bool bold) : m_bold(bold), m_findMissing(true) {
    if (chain.primary.empty() || !addFace(chain.primary)) {
        m_findMissing = false;
        return;
    }
    for (const FontSource& s : chain.fallbacks)
        addFace(s);
}

Font::~Font() = default;

bool Font::addFace(const FontSource& source) {
    const std::string key = source.path + "#" + std::to_string(source.index);
    if (!m_triedFiles.insert(key).second) return false;
    std::string error;
    std::unique_ptr<FontFace> face = FontFace::load(source, error);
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
        const float emScale = 1.0f / static_cast<float>(std::max(1, ascent - descent));
        face->unitScale = emScale;
        m_ascent = ascent * emScale;
        m_descent = -descent * emScale;
        m_path = source.path;
    } else {
        // The same em square as the first face: letters of two scripts side by side
        // look of one size.
        const FontFace& first = *m_faces.front();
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
    for (std::size_t i = 0; i < m_faces.size() && found < 0; ++i)
        if (script != 0 && m_faces[i]->prefers(hbScript) && m_faces[i]->glyphFor(codepoint))
            found = static_cast<int>(i);
    for (std::size_t i = 0; i < m_faces.size() && found < 0; ++i)
        if (m_faces[i]->glyphFor(codepoint)) found = static_cast<int>(i);
    // Control and space characters never send the search to the system.
    if (found < 0 && m_findMissing && codepoint > 0x20 && codepoint != 0xFFFD) {
        const FontSource source = findFontFor(codepoint, m_bold);
        if (!source.empty() && addFace(source) && m_faces.back()->glyphFor(codepoint))
            found = static_cast<int>(m_faces.size() - 1);
    }
    m_faceFor.emplace(key, found);
    return found;
}

float Font::advance(char32_t codepoint) {
    if (m_faces.empty()) return 0.0f;
    auto it = m_advances.find(codepoint);
    if (it != m_advances.end()) return it->second;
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
    while (i + 1 < kBakeSizes.size() && pixelSize > kBakeSizes[i] * 1.15f)
        ++i;
    if (!m_atlases[i]) m_atlases[i] = std::make_unique<FontAtlas>(*this, kBakeSizes[i]);
    return *m_atlases[i];
}

const ShapedText& Font::shaped(std::string_view text) {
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
    load();
    return style == FontStyle::Bold ? *m_bold : *m_regular;
}

}  // namespace engine::ui
