#pragma once
// Lays out a UTF-8 string inside a rectangle: shaping (TextShaper.h), line breaks,
// wrapping at spaces (or between clusters of a word longer than the line), visual
// order of each line's runs for right-to-left and mixed text, the nine alignments and
// best fit.
//
// Coordinates are pixels relative to the rectangle's bottom-left corner, y up. The
// result keeps a caret stop for every character, in logical (typing) order, so input
// fields can place their caret: a character's stop is its leading edge (its left in
// left-to-right text, its right in right-to-left text), and the stop after a line's
// last character is that character's trailing edge.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine::ui {

class Font;
class FontAtlas;
struct Glyph;

enum class TextAnchor : std::uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

struct TextSettings {
    float fontSize = 40.0f;  // pixels from the line box's top to its bottom
    Vec2 rectSize{0.0f};     // the rectangle the text is laid out in
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;          // break lines that are wider than the rectangle
    float lineSpacing = 1.0f;  // line-to-line distance in font sizes
};

struct LaidGlyph {
    Vec2 min, max;  // the glyph image's quad
    const Glyph* glyph = nullptr;
    // What was shaped: the face in the font's chain, the glyph index in that face, and
    // the byte where the characters it draws start.
    std::uint16_t face = 0;
    std::uint32_t glyphId = 0;
    std::uint32_t byteIndex = 0;
};

struct CaretStop {
    std::uint32_t byteIndex = 0;  // caret before the character at this byte
    Vec2 position{0.0f};          // on the baseline
};

struct TextLayout {
    std::vector<LaidGlyph> glyphs;  // glyphs with an image, line by line, left to right
    std::vector<CaretStop> carets;  // by increasing byte index, the last one after the text
    FontAtlas* atlas = nullptr;     // where the glyph images are; nullptr: nothing to draw
    float fontSize = 0.0f;
    float lineHeight = 0.0f;
    float ascent = 0.0f, descent = 0.0f;  // pixels above and below the baseline
    int lineCount = 0;
    float width = 0.0f;   // widest line
    float height = 0.0f;  // from the first line's top to the last line's bottom

    // The caret stop at or before `byteIndex`.
    CaretStop caretAt(std::size_t byteIndex) const;
};

// Lays out `text`. An invalid font gives an empty layout.
void layoutText(Font& font, std::string_view text, const TextSettings& settings, TextLayout& out);

// Whether the text fits the rectangle at this size (height, and width when not wrapping).
bool textFits(Font& font, std::string_view text, const TextSettings& settings);

// The largest whole font size in [minSize, maxSize] that fits (minSize when none does).
int bestFitSize(Font& font, std::string_view text, TextSettings settings, int minSize, int maxSize);

}  // namespace engine::ui
