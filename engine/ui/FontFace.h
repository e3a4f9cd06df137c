#pragma once
// One loaded face of a font chain, as the rasteriser (stb_truetype) and the shaper
// (HarfBuzz) both see it. Private to engine/ui: nothing outside it includes this.

#include <hb.h>
#include <stb_truetype.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/FontFinder.h"

namespace engine::ui {

// A font file mapped into memory read-only: pages are read only when a table is
// used, so a 20 MB collection of which a name needs ten glyphs costs little.
struct MappedFontFile {
    const unsigned char* data = nullptr;
    std::size_t size = 0;
    MappedFontFile() = default;
    MappedFontFile(const MappedFontFile&) = delete;
    MappedFontFile& operator=(const MappedFontFile&) = delete;
    ~MappedFontFile();
};

struct FontFace {
    FontSource source;
    std::shared_ptr<const MappedFontFile> bytes;  // one mapping per file, shared
    stbtt_fontinfo info{};    // unset for a colour face: its glyphs are PNG images
    hb_font_t* hb = nullptr;  // scaled to font units: shaping gives font units
    int unitsPerEm = 1000;
    // Ems of the UI's size per font unit. The chain's first face sets the size (its
    // ascent to descent is one em of the font size); the others match its em square.
    float unitScale = 0.0f;
    std::vector<hb_script_t> scripts;  // scripts this face is preferred for
    bool color = false;                // glyphs are colour pictures (PNG), not outlines

    FontFace() = default;
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;
    ~FontFace();

    // Loads the source; nullptr (with the reason in `error`) when it cannot be read or
    // has neither outlines nor colour pictures to draw.
    static std::unique_ptr<FontFace> load(const FontSource& source, std::string& error);

    // The face's glyph for `codepoint`, 0 when it has none.
    hb_codepoint_t glyphFor(char32_t codepoint) const;
    bool prefers(hb_script_t script) const;
};

}  // namespace engine::ui
