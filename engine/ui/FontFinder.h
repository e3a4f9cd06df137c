#pragma once
// Finds the UI's fonts the way a desktop program does: through the system's font
// configuration (fontconfig), never by a fixed path.
//
// The UI face is DejaVu Sans when installed, else whatever the system calls its sans.
// Glyphs that face lacks come from a fallback chain: a face per script the UI face
// draws poorly or not at all (CJK, Arabic, Hebrew, Devanagari, Thai), then symbol and
// emoji faces with outlines, then the colour emoji face (bitmap-only: its glyphs are
// pictures, drawn in their own colours). A character no face in the chain has is
// looked up by coverage on demand (findFontFor), among outline faces only.
//
// Only the UI face is looked for up front; the chain lists families, and each is
// matched to a file (findFallback) when text first needs a character the faces found
// so far lack.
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

// A family of the fallback chain, not yet matched to a file.
struct FallbackFamily {
    std::string family;
    // Scripts (ISO 15924 codes) the family's face is preferred for, as FontSource::scripts.
    std::vector<std::string> scripts;
    bool color = false;  // bitmap-only colour glyphs are accepted from it
};

struct FontChain {
    FontSource primary;                     // empty: no usable font on this system
    std::vector<FallbackFamily> fallbacks;  // in the order they are searched
};

// The UI's chain for the regular or bold weight, as the system's configuration has it
// (FONTCONFIG_FILE and friends are honoured): the UI face found, the fallbacks named.
FontChain findUiFonts(bool bold);

// The installed face of a fallback family, of about this weight; empty when that
// family is not installed (or has no face the UI can draw).
FontSource findFallback(const FallbackFamily& family, bool bold);

// A face that has `codepoint`, of about this weight; empty when no installed font has it.
FontSource findFontFor(char32_t codepoint, bool bold);

}  // namespace engine::ui
