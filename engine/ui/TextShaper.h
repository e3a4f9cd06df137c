#pragma once
// Turns a UTF-8 string into shaped runs, independent of the font size.
//
// The text is split into paragraphs at line breaks; each paragraph gets its own base
// direction from its first strong character and embedding levels from the Unicode
// bidirectional algorithm (FriBidi). Each paragraph is then itemised into runs of one
// level, one script and one face of the font's fallback chain, and every run is shaped
// by HarfBuzz with the whole paragraph as context (so Arabic joins across a change of
// face). Lines are broken and their runs put in visual order later, by TextLayout.
//
// All lengths are ems of the font size: multiply by the size in pixels.

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine::ui {

class Font;

struct ShapedGlyph {
    std::uint32_t id = 0;        // glyph index in its face (0: the face lacks the character)
    std::uint16_t face = 0;      // index in the font's chain
    std::uint32_t cluster = 0;   // the first character (index in ShapedText::chars) it draws
    float advance = 0.0f;        // pen movement
    float dx = 0.0f, dy = 0.0f;  // offset of the image from the pen (y up)
};

struct ShapedRun {
    std::uint32_t begin = 0, end = 0;  // characters [begin, end)
    std::uint8_t level = 0;            // bidi embedding level: odd is right to left
    std::uint32_t script = 0;          // HarfBuzz script tag
    std::vector<ShapedGlyph> glyphs;   // in visual order, left to right
};

struct ShapedChar {
    char32_t cp = 0;
    std::uint32_t byte = 0;    // where it starts in the UTF-8 string
    float advance = 0.0f;      // the whole cluster's advance on its first character, else 0
    bool clusterStart = true;  // a line may break before it
    std::uint8_t level = 0;
};

struct ShapedText {
    std::vector<ShapedChar> chars;  // logical order; '\r' dropped, tabs as spaces
    std::vector<ShapedRun> runs;    // logical order; line breaks belong to none
};

// Shapes `text` in `font` (which may load more fallback faces on the way).
void shapeText(Font& font, std::string_view text, ShapedText& out);

}  // namespace engine::ui
