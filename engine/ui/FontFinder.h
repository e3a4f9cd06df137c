#pragma once
// Finds the UI's fonts the way a desktop program does: through the system's font
// configuration (fontconfig), never by a fixed path.
//
// The UI face is DejaVu Sans when installed, else whatever the system calls its sans.
// Glyphs that face lacks come from a fallback chain: a face per script the UI face
// draws poorly or not at all (CJK, Arabic, Hebrew, Devanagari, Thai), then symbol and
// emoji faces with outlines. Colour emoji fonts are bitmap-only (no outlines for the
// glyph rasteriser) and are left out; a character no face in the chain has is looked
// up by coverage on demand (findFontFor).
//
// All calls are safe from any thread; fontconfig itself is loaded once per process.

#include <string>
#include <vector>

namespace engine::ui {

// One face in a font file (a collection file holds several).
struct FontSource {
    std::string path;
    int index = 0;
    // Scripts (ISO 15924 codes such as "Arab") this face is preferred for over an
    // earlier face in the chain that also has the characters.
    std::vector<std::string> scripts;

    bool empty() const { return path.empty(); }
};

struct FontChain {
    FontSource primary;  // empty: no usable font on this system
    std::vector<FontSource> fallbacks;
};

// The UI's chain for the regular or bold weight, as the system's configuration has it
// (FONTCONFIG_FILE and friends are honoured).
FontChain findUiFonts(bool bold);

// A face that has `codepoint`, of about this weight; empty when no installed font has it.
FontSource findFontFor(char32_t codepoint, bool bold);

}  // namespace engine::ui
