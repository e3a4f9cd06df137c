#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <limits>

#include "engine/ui/Font.h"

namespace engine::ui {
namespace {

struct Line {
    std::size_t begin, end;  // chars [begin, end) drawn on this line
    std::size_t next;        // first char of the next line (skips the break)
    float width;             // without trailing spaces
};

bool isSpace(char32_t cp) {
    return cp == ' ' || cp == 0x3000;
}

float widthOf(const std::vector<ShapedChar>& chars, std::size_t begin, std::size_t end,
              float size) {
    while (end > begin && isSpace(chars[end - 1].cp))
        --end;
    float w = 0.0f;
    for (std::size_t i = begin; i < end; ++i)
        w += chars[i].advance;
    return w * size;
}

std::vector<Line> breakLines(const std::vector<ShapedChar>& chars, float size, float maxWidth,
                             bool wrap) {
    std::vector<Line> lines;
    std::size_t begin = 0;
    float width = 0.0f;
    std::size_t lastSpace = SIZE_MAX;  // index of the latest space on this line
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const ShapedChar& c = chars[i];
        const float advance = c.advance * size;
        if (c.cp == '\n') {
            lines.push_back({begin, i, i + 1, widthOf(chars, begin, i, size)});
            begin = i + 1;
            width = 0.0f;
            lastSpace = SIZE_MAX;
            continue;
        }
        if (wrap && !isSpace(c.cp) && c.clusterStart && i > begin &&
            width + advance > maxWidth + 0.01f) {
            if (lastSpace != SIZE_MAX) {
                // Break at the space; the spaces themselves are dropped.
                std::size_t next = lastSpace;
                while (next < chars.size() && isSpace(chars[next].cp))
                    ++next;
                lines.push_back({begin, lastSpace, next, widthOf(chars, begin, lastSpace, size)});
                begin = next;
            } else {
                // One word longer than the line: break inside it, between clusters.
                lines.push_back({begin, i, i, widthOf(chars, begin, i, size)});
                begin = i;
            }
            width = 0.0f;
            for (std::size_t k = begin; k < i; ++k)
                width += chars[k].advance * size;
            lastSpace = SIZE_MAX;
        }
        if (isSpace(c.cp)) lastSpace = i;
        width += advance;
    }
    lines.push_back({begin, chars.size(), chars.size(), widthOf(chars, begin, chars.size(), size)});
    return lines;
}

float blockHeight(std::size_t lineCount, const TextSettings& s) {
    return s.fontSize + s.fontSize * s.lineSpacing * static_cast<float>(lineCount - 1);
}

// The runs that have characters on the line, in visual order: rule L2 of the
// bidirectional algorithm (from the highest level down to the lowest odd one, reverse
// every stretch at that level or above).
std::vector<const ShapedRun*> visualRuns(const ShapedText& shaped, const Line& line) {
    std::vector<const ShapedRun*> runs;
    for (const ShapedRun& r : shaped.runs)
        if (r.end > line.begin && r.begin < line.end) runs.push_back(&r);
    std::uint8_t highest = 0, lowestOdd = 255;
    for (const ShapedRun* r : runs) {
        highest = std::max(highest, r->level);
        if (r->level % 2) lowestOdd = std::min(lowestOdd, r->level);
    }
    for (int level = highest; level >= lowestOdd && level > 0; --level)
        for (std::size_t i = 0; i < runs.size();) {
            if (runs[i]->level < level) {
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j < runs.size() && runs[j]->level >= level)
                ++j;
            std::reverse(runs.begin() + static_cast<std::ptrdiff_t>(i),
                         runs.begin() + static_cast<std::ptrdiff_t>(j));
            i = j;
        }
    return runs;
}

// Where the caret stands before (edge 0) or after (edge 1) character `c` of a line:
// clusters of several characters (ligatures, a letter and its marks) are shared out
// evenly among them.
float caretEdge(const std::vector<ShapedChar>& chars, const Line& line, std::size_t c, int edge,
                const std::vector<float>& lo, const std::vector<float>& hi) {
    std::size_t s = c;
    while (s > line.begin && !chars[s].clusterStart)
        --s;
    std::size_t e = c + 1;
    while (e < line.end && !chars[e].clusterStart)
        ++e;
    const float a = lo[s - line.begin], b = hi[s - line.begin];
    const float share = static_cast<float>(c - s + edge) / static_cast<float>(e - s);
    return chars[c].level % 2 ? b - (b - a) * share : a + (b - a) * share;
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

    const ShapedText& shaped = font.shaped(text);
    const std::vector<ShapedChar>& chars = shaped.chars;
    const std::vector<Line> lines = breakLines(chars, s.fontSize, s.rectSize.x, s.wrap);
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
    std::vector<float> lo, hi;  // each cluster's span on the line, by its first char
    for (std::size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        out.width = std::max(out.width, line.width);
        float x = 0.0f;
        if (column == 1) x = (s.rectSize.x - line.width) * 0.5f;
        if (column == 2) x = s.rectSize.x - line.width;
        const float start = x;
        const float baseline =
            top - font.ascent() * s.fontSize - out.lineHeight * static_cast<float>(li);

        lo.assign(line.end - line.begin, std::numeric_limits<float>::infinity());
        hi.assign(line.end - line.begin, -std::numeric_limits<float>::infinity());
        for (const ShapedRun* run : visualRuns(shaped, line)) {
            for (const ShapedGlyph& sg : run->glyphs) {
                if (sg.cluster < line.begin || sg.cluster >= line.end) continue;
                const float advance = sg.advance * s.fontSize;
                const Glyph& g = atlas.glyph(sg.face, sg.id);
                if (g.w > 0) {
                    const Vec2 min(x + sg.dx * s.fontSize + g.left * k,
                                   baseline + sg.dy * s.fontSize + (g.top - float(g.h)) * k);
                    out.glyphs.push_back({min, min + Vec2(float(g.w), float(g.h)) * k, &g, sg.face,
                                          sg.id, chars[sg.cluster].byte});
                }
                float& a = lo[sg.cluster - line.begin];
                float& b = hi[sg.cluster - line.begin];
                a = std::min(a, x);
                b = std::max(b, x + advance);
                x += advance;
            }
        }
        // A cluster that drew nothing (a lone line-breaking space) sits at the line's start.
        for (std::size_t i = 0; i < lo.size(); ++i)
            if (lo[i] > hi[i]) lo[i] = hi[i] = start;
        const float lineEnd =
            line.end > line.begin ? caretEdge(chars, line, line.end - 1, 1, lo, hi) : start;
        for (std::size_t i = line.begin; i < line.next; ++i) {
            // Dropped spaces and the line break stand after the line's last character.
            const float at = i < line.end ? caretEdge(chars, line, i, 0, lo, hi) : lineEnd;
            out.carets.push_back({chars[i].byte, Vec2(at, baseline)});
        }
        if (li + 1 == lines.size())
            out.carets.push_back(
                {static_cast<std::uint32_t>(text.size()), Vec2(lineEnd, baseline)});
    }
}

bool textFits(Font& font, std::string_view text, const TextSettings& s) {
    if (!font.valid()) return true;
    const ShapedText& shaped = font.shaped(text);
    const std::vector<Line> lines = breakLines(shaped.chars, s.fontSize, s.rectSize.x, s.wrap);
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
