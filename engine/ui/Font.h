#pragma once
// Fonts: a TrueType face and its glyph atlases.
//
// Glyphs are rasterised on first use into one atlas per bake size (32, 64 and 128
// pixels); text of any size is drawn from the nearest bake size at or above it, so it
// is only ever scaled down a little. Each glyph is stored twice, as is and dilated,
// so outlined text costs one extra quad per glyph and its outline is always 8% of
// the font size. A character the face lacks draws as a hollow box.
//
// A missing or broken font file is logged once; the font is then invalid and text
// set in it lays out and draws nothing.

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ui/AtlasPacker.h"
#include "engine/ui/UiDrawList.h"

namespace engine::ui {

struct FontFace;  // the loaded TrueType face (Font.cpp)

struct Glyph {
    // Both images share one size; `x, y` is the plain one, `outlineX, outlineY` the
    // dilated one (pixels in the atlas, y from the top). No image: w = h = 0.
    int x = 0, y = 0, outlineX = 0, outlineY = 0, w = 0, h = 0;
    // The image's top-left corner relative to the pen on the baseline, in bake pixels, y up.
    float left = 0.0f, top = 0.0f;
    bool missing = false;  // the face lacks it: the hollow box is drawn instead
};

class FontAtlas {
public:
    FontAtlas(const FontFace& face, int bakeSize);
    ~FontAtlas();

    int bakeSize() const { return m_bakeSize; }
    const UiTexture& texture() const { return m_texture; }
    // Rasterises the glyph the first time it is asked for. The reference stays valid
    // for the atlas's life. A character the face lacks gives glyph(0), the hollow box.
    const Glyph& glyph(char32_t codepoint);

private:
    void bake(char32_t codepoint, Glyph& out);
    void store(std::vector<float>& coverage, int w, int h, Glyph& out);

    const FontFace& m_face;
    int m_bakeSize;
    float m_outline;  // dilation radius in bake pixels
    UiTexture m_texture;
    AtlasPacker m_packer;
    std::unordered_map<char32_t, Glyph> m_glyphs;
    bool m_fullLogged = false;
};

class Font {
public:
    static constexpr std::array<int, 3> kBakeSizes = {32, 64, 128};
    // Outline width as a share of the font size.
    static constexpr float kOutlineShare = 0.08f;

    explicit Font(const std::string& path);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    bool valid() const { return m_face != nullptr; }
    const std::string& path() const { return m_path; }

    // Metrics in ems (multiply by the font size in pixels): the line box runs from
    // ascent above the baseline to -descent below it, ascent + descent = 1.
    float ascent() const { return m_ascent; }
    float descent() const { return m_descent; }
    float advance(char32_t codepoint);

    // The atlas that text of this pixel size draws from.
    FontAtlas& atlasFor(float pixelSize);

private:
    std::string m_path;
    std::unique_ptr<FontFace> m_face;
    float m_ascent = 0.8f, m_descent = 0.2f;
    std::unordered_map<char32_t, float> m_advances;
    std::array<std::unique_ptr<FontAtlas>, kBakeSizes.size()> m_atlases;
};

// The UI's two faces, DejaVu Sans and DejaVu Sans Bold, loaded from one folder.
enum class FontStyle : std::uint8_t;

class FontLibrary {
public:
    explicit FontLibrary(const std::string& directory);
    Font& font(FontStyle style);

private:
    Font m_regular;
    Font m_bold;
};

}  // namespace engine::ui
