#include "engine/ui/Font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/ui/Text.h"

namespace engine::ui {

// The loaded face. Font files are read once per process and shared.
struct FontFace {
    std::shared_ptr<const std::vector<unsigned char>> bytes;
    stbtt_fontinfo info{};
    float emScale = 0.0f;  // font units to ems (ascent - descent = 1 em)

    bool hasGlyph(char32_t cp) const {
        return stbtt_FindGlyphIndex(&info, static_cast<int>(cp)) != 0;
    }
};

namespace {

std::shared_ptr<const std::vector<unsigned char>> readFontFile(const std::string& path) {
    static std::mutex mutex;
    static std::unordered_map<std::string, std::shared_ptr<const std::vector<unsigned char>>> cache;
    std::lock_guard lock(mutex);
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return nullptr;
    // One read of the whole file: a font is megabytes, too many to take a byte at a time.
    const std::streamsize size = in.tellg();
    if (size < 0) return nullptr;
    auto bytes = std::make_shared<std::vector<unsigned char>>(static_cast<std::size_t>(size));
    in.seekg(0);
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes->data()), size)) return nullptr;
    cache[path] = bytes;
    return bytes;
}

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

}  // namespace

// ---- FontAtlas ------------------------------------------------------------------

FontAtlas::FontAtlas(const FontFace& face, int bakeSize)
    : m_face(face),
      m_bakeSize(bakeSize),
      m_outline(bakeSize * Font::kOutlineShare),
      m_packer(m_texture, 1024, bakeSize * 4, 4096, TexelFormat::Alpha) {}

FontAtlas::~FontAtlas() = default;

const Glyph& FontAtlas::glyph(char32_t codepoint) {
    auto [it, inserted] = m_glyphs.try_emplace(codepoint);
    if (inserted) bake(codepoint, it->second);
    return it->second.missing ? glyph(0) : it->second;
}

void FontAtlas::bake(char32_t codepoint, Glyph& out) {
    const float scale = m_face.emScale * m_bakeSize;
    const int pad = static_cast<int>(std::ceil(m_outline)) + 1;
    const int index = stbtt_FindGlyphIndex(&m_face.info, static_cast<int>(codepoint));
    if (index == 0) {
        // The hollow box stands in for characters the face does not have.
        if (codepoint != 0) {
            out.missing = true;
            return;
        }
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
    int x0, y0, x1, y1;
    stbtt_GetGlyphBitmapBox(&m_face.info, index, scale, scale, &x0, &y0, &x1, &y1);
    if (x1 <= x0 || y1 <= y0) return;  // a space: advance only
    const int gw = x1 - x0, gh = y1 - y0;
    const int w = gw + 2 * pad, h = gh + 2 * pad;
    std::vector<unsigned char> bitmap(std::size_t(w) * h, 0);
    stbtt_MakeGlyphBitmap(&m_face.info, &bitmap[std::size_t(pad) * w + pad], gw, gh, w, scale,
                          scale, index);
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

Font::Font(const std::string& path) : m_path(path) {
    auto bytes = readFontFile(path);
    if (!bytes || bytes->empty()) {
        logError("ui", "font file '{}' is missing; text in this font will not be drawn", path);
        return;
    }
    auto face = std::make_unique<FontFace>();
    face->bytes = bytes;
    if (!stbtt_InitFont(&face->info, bytes->data(),
                        stbtt_GetFontOffsetForIndex(bytes->data(), 0))) {
        logError("ui", "font file '{}' could not be read; text in this font will not be drawn",
                 path);
        return;
    }
    int ascent, descent, lineGap;
    stbtt_GetFontVMetrics(&face->info, &ascent, &descent, &lineGap);
    face->emScale = 1.0f / static_cast<float>(ascent - descent);
    m_ascent = ascent * face->emScale;
    m_descent = -descent * face->emScale;
    m_face = std::move(face);
}

Font::~Font() = default;

float Font::advance(char32_t codepoint) {
    if (!m_face) return 0.0f;
    auto it = m_advances.find(codepoint);
    if (it != m_advances.end()) return it->second;
    float em;
    if (!m_face->hasGlyph(codepoint) && codepoint != 0) {
        em = 0.6f;  // the hollow box
    } else {
        int advance, lsb;
        stbtt_GetCodepointHMetrics(&m_face->info, static_cast<int>(codepoint), &advance, &lsb);
        em = advance * m_face->emScale;
    }
    m_advances.emplace(codepoint, em);
    return em;
}

FontAtlas& Font::atlasFor(float pixelSize) {
    ENGINE_ASSERT(m_face != nullptr, "atlasFor on a font that failed to load");
    std::size_t i = 0;
    while (i + 1 < kBakeSizes.size() && pixelSize > kBakeSizes[i] * 1.15f)
        ++i;
    if (!m_atlases[i]) m_atlases[i] = std::make_unique<FontAtlas>(*m_face, kBakeSizes[i]);
    return *m_atlases[i];
}

// ---- FontLibrary ----------------------------------------------------------------

FontLibrary::FontLibrary(const std::string& directory)
    : m_regular(directory + "/DejaVuSans.ttf"), m_bold(directory + "/DejaVuSans-Bold.ttf") {}

Font& FontLibrary::font(FontStyle style) {
    return style == FontStyle::Bold ? m_bold : m_regular;
}

}  // namespace engine::ui
