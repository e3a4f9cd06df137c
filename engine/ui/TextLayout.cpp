#include "engine/ui/TextLayout.h"

#include <algorithm>

#include "engine/ui/Font.h"
#include "engine/ui/Utf8.h"

namespace engine::ui {
namespace {

struct Char {
    char32_t cp;
    std::uint32_t byte;
    float advance;  // pixels
};

struct Line {
    std::size_t begin, end;  // chars [begin, end) drawn on this line
    std::size_t next;        // first char of the next line (skips the break)
    float width;             // without trailing spaces
};

std::vector<Char> decode(Font& font, std::string_view text, float size) {
    std::vector<Char> chars;
    chars.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<std::uint32_t>(i);
        char32_t cp = utf8::next(text, i);
        if (cp == '\t') cp = ' ';
        if (cp == '\r') continue;
        const float advance = cp == '\n' ? 0.0f : font.advance(cp) * size;
        chars.push_back({cp, byte, advance});
    }
    return chars;
}

bool isSpace(char32_t cp) {
    return cp == ' ' || cp == 0x3000;
}

float widthOf(const std::vector<Char>& chars, std::size_t begin, std::size_t end) {
    while (end > begin && isSpace(chars[end - 1].cp))
        --end;
    float w = 0.0f;
    for (std::size_t i = begin; i < end; ++i)
        w += chars[i].advance;
    return w;
}

std::vector<Line> breakLines(const std::vector<Char>& chars, float maxWidth, bool wrap) {
    std::vector<Line> lines;
    std::size_t begin = 0;
    float width = 0.0f;
    std::size_t lastSpace = SIZE_MAX;  // index of the latest space on this line
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const Char& c = chars[i];
        if (c.cp == '\n') {
            lines.push_back({begin, i, i + 1, widthOf(chars, begin, i)});
            begin = i + 1;
            width = 0.0f;
            lastSpace = SIZE_MAX;
            continue;
        }
        if (wrap && !isSpace(c.cp) && i > begin && width + c.advance > maxWidth + 0.01f) {
            if (lastSpace != SIZE_MAX) {
                // Break at the space; the spaces themselves are dropped.
                std::size_t next = lastSpace;
                while (next < chars.size() && isSpace(chars[next].cp))
                    ++next;
                lines.push_back({begin, lastSpace, next, widthOf(chars, begin, lastSpace)});
                begin = next;
            } else {
                // One word longer than the line: break inside it.
                lines.push_back({begin, i, i, widthOf(chars, begin, i)});
                begin = i;
            }
            width = 0.0f;
            for (std::size_t k = begin; k < i; ++k)
                width += chars[k].advance;
            lastSpace = SIZE_MAX;
        }
        if (isSpace(c.cp)) lastSpace = i;
        width += c.advance;
    }
    lines.push_back({begin, chars.size(), chars.size(), widthOf(chars, begin, chars.size())});
    return lines;
}

float blockHeight(std::size_t lineCount, const TextSettings& s) {
    return s.fontSize + s.fontSize * s.lineSpacing * static_cast<float>(lineCount - 1);
}

}  // namespace

CaretStop TextLayout::caretAt(std::size_t byteIndex) const {
    CaretStop best;
    for (const CaretStop& stop : carets) {
        if (stop.byteIndex > byteIndex) break;
        best = stop;
    }
    return best;
}

void layoutText(Font& font, std::string_view text, const TextSettings& s, TextLayout& out) {
    out.glyphs.clear();
    out.carets.clear();
    out.atlas = nullptr;
    out.fontSize = s.fontSize;
    out.lineHeight = s.fontSize * s.lineSpacing;
    out.ascent = font.ascent() * s.fontSize;
    out.descent = font.descent() * s.fontSize;
    out.lineCount = 0;
    out.width = out.height = 0.0f;
    if (!font.valid() || s.fontSize <= 0.0f) return;

    const std::vector<Char> chars = decode(font, text, s.fontSize);
    const std::vector<Line> lines = breakLines(chars, s.rectSize.x, s.wrap);
    FontAtlas& atlas = font.atlasFor(s.fontSize);
    const float k = s.fontSize / static_cast<float>(atlas.bakeSize());
    out.atlas = &atlas;
    out.lineCount = static_cast<int>(lines.size());
    out.height = blockHeight(lines.size(), s);

    const int column = static_cast<int>(s.alignment) % 3;  // 0 left, 1 centre, 2 right
    const int row = static_cast<int>(s.alignment) / 3;     // 0 upper, 1 middle, 2 lower
    float top = s.rectSize.y;
    if (row == 1) top = (s.rectSize.y + out.height) * 0.5f;
    if (row == 2) top = out.height;

    out.glyphs.reserve(chars.size());
    out.carets.reserve(chars.size() + 1);
    for (std::size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        out.width = std::max(out.width, line.width);
        float x = 0.0f;
        if (column == 1) x = (s.rectSize.x - line.width) * 0.5f;
        if (column == 2) x = s.rectSize.x - line.width;
        const float baseline =
            top - font.ascent() * s.fontSize - out.lineHeight * static_cast<float>(li);
        for (std::size_t i = line.begin; i < line.next; ++i) {
            out.carets.push_back({chars[i].byte, Vec2(x, baseline)});
            if (i >= line.end) continue;  // a dropped space or the line break
            const Glyph& g = atlas.glyph(chars[i].cp);
            if (g.w > 0) {
                const Vec2 min(x + g.left * k, baseline + (g.top - static_cast<float>(g.h)) * k);
                out.glyphs.push_back(
                    {min, min + Vec2(static_cast<float>(g.w), static_cast<float>(g.h)) * k, &g});
            }
            x += chars[i].advance;
        }
        if (li + 1 == lines.size())
            out.carets.push_back({static_cast<std::uint32_t>(text.size()), Vec2(x, baseline)});
    }
}

bool textFits(Font& font, std::string_view text, const TextSettings& s) {
    if (!font.valid()) return true;
    const std::vector<Char> chars = decode(font, text, s.fontSize);
    const std::vector<Line> lines = breakLines(chars, s.rectSize.x, s.wrap);
    if (blockHeight(lines.size(), s) > s.rectSize.y + 0.01f) return false;
    for (const Line& line : lines)
        if (line.width > s.rectSize.x + 0.01f) return false;  // a word wider than the line
    return true;
}

int bestFitSize(Font& font, std::string_view text, TextSettings s, int minSize, int maxSize) {
    int lo = std::max(1, minSize), hi = std::max(lo, maxSize);
    s.fontSize = static_cast<float>(hi);
    if (textFits(font, text, s)) return hi;
    while (hi - lo > 1) {  // lo is the floor (or fits), hi does not fit
        const int mid = (lo + hi) / 2;
        s.fontSize = static_cast<float>(mid);
        if (textFits(font, text, s))
            lo = mid;
        else
            hi = mid;
    }
    return lo;
}

}  // namespace engine::ui
