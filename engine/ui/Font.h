#pragma once
// Fonts: a chain of faces (the UI face, then fallbacks for what it lacks) and the
// glyph atlases they share.
//
// Only the UI face is opened with the font. The fallbacks are opened one at a time,
// in chain order, when a character is laid out that the faces opened so far lack (or
// that wants a script a later face is preferred for): Latin-only text never touches
// them, and which face draws a character is the same as with the whole chain open.
//
// Glyphs are rasterised on first use into one atlas per bake size (32, 64 and 128
// pixels), whatever face of the chain they come from; text of any size is drawn from
// the nearest bake size at or above it, so it is only ever scaled down a little. Each
// glyph is stored twice, as is and dilated, so outlined text costs one extra quad per
// glyph and its outline is always 8% of the font size. A character no face has draws
// as a hollow box. An atlas grows as glyphs arrive: each new glyph is written into free
// space, and the texture is made taller (then wider) when it is full.
//
// While atlases stream to a renderer (setAtlasesStream), an atlas keeps no texels of its
// own: each glyph goes to the renderer as two blocks and is rasterised again only if the
// renderer asks for every texel (a new window, an atlas grown to a new size).
//
// Colour glyphs (emoji pictures) are scaled to the bake size into a second, RGBA atlas
// of the same bake size, which grows the same way; their silhouette goes into the
// glyph atlas too, so outlines and shadows are drawn round them as round letters.
//
// A missing or broken font file is logged once; a font whose first face did not load
// is invalid and text set in it lays out and draws nothing.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/ui/AtlasPacker.h"
#include "engine/ui/FontFinder.h"
#include "engine/ui/TextShaper.h"
#include "engine/ui/UiDrawList.h"

namespace engine::ui {

struct FontFace;  // a loaded face (FontFace.h, private to engine/ui)
class Font;

struct Glyph {
    // Both images share one size; `x, y` is the plain one, `outlineX, outlineY` the
    // dilated one (pixels in the atlas, y from the top). No image: w = h = 0.
    int x = 0, y = 0, outlineX = 0, outlineY = 0, w = 0, h = 0;
    // The image's top-left corner relative to the pen on the baseline, in bake pixels, y up.
    float left = 0.0f, top = 0.0f;
    bool missing = false;  // the face lacks it: the hollow box is drawn instead
    // A colour picture: `colorX, colorY` is its place in the colour atlas (same size),
    // drawn untinted; `x, y` and `outlineX, outlineY` hold its silhouette.
    bool color = false;
    int colorX = 0, colorY = 0;
};

class FontAtlas {
public:
    FontAtlas(Font& font, int bakeSize);
    ~FontAtlas();

    int bakeSize() const { return m_bakeSize; }
    const UiTexture& texture() const { return m_texture; }
    // The colour glyphs' RGBA atlas (no texels until the first colour glyph).
    const UiTexture& colorTexture() const { return m_colorTexture; }
    // Rasterises the glyph the first time it is asked for; glyph 0 of any face is the
    // hollow box. The reference stays valid for the atlas's life.
    const Glyph& glyph(int face, std::uint32_t glyphId);
    // The glyph the chain draws `codepoint` with (the hollow box when no face has it).
    const Glyph& glyph(char32_t codepoint);

private:
    // A glyph's images as rasterised: coverage (w x h, row 0 at the top) and, for a
    // colour glyph, its straight RGBA picture. w = 0: nothing to draw.
    struct Raster {
        int w = 0, h = 0;
        std::vector<float> coverage;
        std::vector<std::uint8_t> rgba;
    };
    void bake(int face, std::uint32_t glyphId, Glyph& out);
    // Rasterises a glyph and sets its metrics (left, top, missing) in `out`; the same
    // glyph always gives the same texels.
    Raster rasterise(int face, std::uint32_t glyphId, Glyph& out) const;
    Raster rasteriseColor(const FontFace& face, std::uint32_t glyphId, Glyph& out) const;
    // Packs both images of `r` and puts them; false (logged once) when the atlas is full.
    bool store(const Raster& r, Glyph& out);
    // Puts the plain and the dilated image of `r` at the places `at` holds.
    void putAlpha(const Raster& r, const Glyph& at);
    // Queues every glyph placed so far again (of the colour atlas, or of the glyph one),
    // for a renderer that lost a streamed atlas.
    void resend(bool color);
    void logFull();

    Font& m_font;
    int m_bakeSize;
    float m_outline;  // dilation radius in bake pixels
    UiTexture m_texture;
    AtlasPacker m_packer;
    UiTexture m_colorTexture;
    AtlasPacker m_colorPacker;
    std::unordered_map<std::uint64_t, Glyph> m_glyphs;  // by face << 32 | glyph id
    bool m_fullLogged = false;
};

class Font {
public:
    static constexpr std::array<int, 3> kBakeSizes = {32, 64, 128};
    // Outline width as a share of the font size.
    static constexpr float kOutlineShare = 0.08f;

    // One face from one file, no fallbacks.
    explicit Font(const std::string& path);
    // A chain as found on the system: the first face is opened now, the fallbacks when
    // first needed; characters none of it has are looked up by coverage on demand and
    // the face found is added to the end of the chain.
    Font(const FontChain& chain, bool bold);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    bool valid() const { return !m_faces.empty(); }
    // The first face's file ("" when none loaded).
    const std::string& path() const { return m_path; }

    // Metrics in ems (multiply by the font size in pixels): the line box runs from
    // ascent above the baseline to -descent below it, ascent + descent = 1.
    float ascent() const { return m_ascent; }
    float descent() const { return m_descent; }
    // The nominal advance of one character alone, unshaped.
    float advance(char32_t codepoint);

    // The atlas that text of this pixel size draws from.
    FontAtlas& atlasFor(float pixelSize);

    // The faces opened so far, in chain order. Faces are only ever added, so indices
    // stay valid.
    std::size_t faceCount() const { return m_faces.size(); }
    const FontFace& face(std::size_t index) const { return *m_faces[index]; }
    // Where a face of the chain was loaded from.
    const FontSource& source(std::size_t index) const;
    // The face that draws `codepoint`, preferring one made for `script` (a HarfBuzz
    // script tag, 0 for none; the emoji symbols script asks for the colour face); -1
    // when no face has it. Opens fallbacks as needed.
    int faceFor(char32_t codepoint, std::uint32_t script = 0);

    // The shaped form of `text`, kept for texts asked for again (labels re-laid out
    // at a new size or in a new rectangle are not shaped again). Valid until the
    // next call.
    const ShapedText& shaped(std::string_view text);

private:
    bool addFace(const FontSource& source);
    // Opens the next fallback family of the chain that is installed; false when none
    // is left.
    bool openNextFallback();
    bool fallbackLeftFor(std::uint32_t script) const;

    std::string m_path;
    bool m_bold = false;
    bool m_findMissing = false;  // ask the system for faces with characters none has
    std::vector<std::unique_ptr<FontFace>> m_faces;
    std::vector<FallbackFamily> m_fallbacks;  // the chain's families not opened yet, from
    std::size_t m_nextFallback = 0;           // this one on
    float m_ascent = 0.8f, m_descent = 0.2f;
    std::unordered_map<std::uint64_t, int> m_faceFor;  // by script << 32 | codepoint
    std::unordered_set<std::string> m_triedFiles;      // path#index of faces loaded or refused
    std::unordered_map<char32_t, float> m_advances;
    std::unordered_map<std::string, ShapedText> m_shaped;
    std::array<std::unique_ptr<FontAtlas>, kBakeSizes.size()> m_atlases;
};

// The UI's two faces, regular and bold, each with its fallback chain.
enum class FontStyle : std::uint8_t;

class FontLibrary {
public:
    // Empty `directory`: the faces the system's font configuration gives (FontFinder).
    // Otherwise DejaVuSans.ttf and DejaVuSans-Bold.ttf from that folder, no fallbacks.
    // The faces are found and loaded on first use: a headless run that never lays text
    // out never asks for them.
    explicit FontLibrary(std::string directory) : m_directory(std::move(directory)) {}
    Font& font(FontStyle style);
    // Whether text can be drawn at all: the regular face loaded.
    bool usable();

private:
    void load();

    std::string m_directory;
    std::unique_ptr<Font> m_regular;
    std::unique_ptr<Font> m_bold;
};

}  // namespace engine::ui
