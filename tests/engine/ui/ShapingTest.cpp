// Shaping, fallback faces and bidi order of laid-out text, checked against HarfBuzz
// itself: for names in one script the layout must draw exactly the glyphs HarfBuzz
// gives for the same face, in the same visual order, with the same clusters.

#include <hb.h>

#include <set>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/Font.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/Utf8.h"

namespace uitest {
namespace {

struct Oracle {
    std::uint32_t glyphId;
    std::uint32_t byteIndex;
};

// HarfBuzz's own shaping of `text` in one face, the glyphs without ink left out (the
// layout keeps only glyphs it draws).
std::vector<Oracle> harfBuzzShape(const FontSource& source, const std::string& text) {
    hb_blob_t* blob = hb_blob_create_from_file(source.path.c_str());
    hb_face_t* face = hb_face_create(blob, static_cast<unsigned>(source.index));
    hb_font_t* font = hb_font_create(face);
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf8(buffer, text.data(), static_cast<int>(text.size()), 0, -1);
    hb_buffer_guess_segment_properties(buffer);
    hb_buffer_set_language(buffer, HB_LANGUAGE_INVALID);
    hb_shape(font, buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    std::vector<Oracle> out;
    for (unsigned i = 0; i < count; ++i) {
        hb_glyph_extents_t ext{};
        if (hb_font_get_glyph_extents(font, info[i].codepoint, &ext) && ext.width != 0 &&
            ext.height != 0)
            out.push_back({info[i].codepoint, info[i].cluster});
    }
    hb_buffer_destroy(buffer);
    hb_font_destroy(font);
    hb_face_destroy(face);
    hb_blob_destroy(blob);
    return out;
}

class ShapingTest : public UiFixture {
protected:
    Font& font() { return ui->fonts().font(FontStyle::Normal); }
    TextLayout lay(const std::string& text, TextAnchor anchor = TextAnchor::UpperLeft) {
        TextLayout out;
        layoutText(font(), text, {48, {4000, 200}, anchor, false}, out);
        return out;
    }
};

TEST_F(ShapingTest, NamesInEveryScriptAreShapedAsHarfBuzzShapesThem) {
    struct Case {
        const char* what;
        std::string text;
        const char* fontFile;  // the face the fallback chain must pick
        bool rightToLeft;
    };
    const Case cases[] = {
        {"Arabic joins", "محمد", "NotoSansArabic", true},
        {"Arabic with a vowel mark", "مُنى", "NotoSansArabic", true},
        {"Hebrew", "דוד", "NotoSansHebrew", true},
        {"Devanagari reorders its vowel sign", "अनिल", "NotoSansDevanagari", false},
        {"Devanagari conjunct", "क्षमा", "NotoSansDevanagari", false},
        {"Japanese kana", "さくら", "NotoSansCJK", false},
        {"Chinese", "王小明", "NotoSansCJK", false},
        {"Korean", "김민준", "NotoSansCJK", false},
        {"Thai above and below marks", "สมชาย", "NotoSansThai", false},
        {"combining marks compose", "Zoe\u0308 Ngo\u0323\u0302", "DejaVuSans", false},
        // Emoji asked to be text symbols (U+FE0E), or text symbols by default, keep outlines.
        {"emoji as text in the UI face", "\U0001F600\uFE0E", "DejaVuSans", false},
        {"emoji from a symbol face", "\U0001F3CE", "NotoSansSymbols2", false},
        // Emoji by default, or asked for by U+FE0F, are pictures of the colour face,
        // sequences shaped into one picture.
        {"emoji in colour", "\U0001F697\U0001F525", "NotoColorEmoji", false},
        {"a symbol asked to be an emoji", "\U0001F3CE\uFE0F", "NotoColorEmoji", false},
        {"a family joined by ZWJ", "\U0001F468\u200D\U0001F469\u200D\U0001F467", "NotoColorEmoji",
         false},
        {"a flag", "\U0001F1EA\U0001F1F8", "NotoColorEmoji", false},
        {"a skin tone", "\U0001F44D\U0001F3FD", "NotoColorEmoji", false},
        {"a woman running, gendered by ZWJ and U+FE0F", "\U0001F3C3\u200D\u2640\uFE0F",
         "NotoColorEmoji", false},
        // No face of the chain has Bengali: the system is asked for one by coverage.
        {"Bengali, found on demand", "অমিত", "NotoSansBengali", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TextLayout l = lay(c.text);
        ASSERT_FALSE(l.glyphs.empty());
        const int face = l.glyphs.front().face;
        const FontSource& source = font().source(static_cast<std::size_t>(face));
        EXPECT_NE(source.path.find(c.fontFile), std::string::npos) << source.path;
        const Glyph& box = l.atlas->glyph(0);
        for (const LaidGlyph& g : l.glyphs) {
            EXPECT_EQ(g.face, face) << "one face for the whole name";
            EXPECT_NE(g.glyph, &box) << "no hollow boxes";
        }
        const std::vector<Oracle> expected = harfBuzzShape(source, c.text);
        ASSERT_EQ(l.glyphs.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(l.glyphs[i].glyphId, expected[i].glyphId) << "glyph " << i;
            EXPECT_EQ(l.glyphs[i].byteIndex, expected[i].byteIndex) << "glyph " << i;
        }
        // Right-to-left names start (logically) at their right end: the caret before
        // the first character is right of the one after the last.
        const float first = l.carets.front().position.x, last = l.carets.back().position.x;
        if (c.rightToLeft)
            EXPECT_GT(first, last);
        else
            EXPECT_LT(first, last);
    }
}

TEST_F(ShapingTest, MixedDirectionsAreOrderedByTheBidiAlgorithm) {
    const std::string latin = "Ali", arabic = "محمد";
    // The byte where the text drawn at each place (left to right) begins.
    auto visualBytes = [](const TextLayout& l) {
        std::vector<std::uint32_t> bytes;
        for (const LaidGlyph& g : l.glyphs)
            bytes.push_back(g.byteIndex);
        return bytes;
    };
    // A left-to-right paragraph: the Latin word on the left, the Arabic one after it,
    // itself drawn right to left (its last letter leftmost).
    {
        const std::string text = latin + " " + arabic;
        const auto bytes = visualBytes(lay(text));
        ASSERT_EQ(bytes.size(), 7u);
        EXPECT_EQ((std::vector<std::uint32_t>(bytes.begin(), bytes.begin() + 3)),
                  (std::vector<std::uint32_t>{0, 1, 2}));
        EXPECT_EQ(bytes.back(), 4u) << "the Arabic word's first letter is its rightmost";
        EXPECT_GT(bytes[3], bytes[6]);
    }
    // A paragraph that starts in Arabic runs right to left: the Latin word that follows
    // goes to its left, still spelt left to right.
    {
        const std::string text = arabic + " " + latin;
        const TextLayout l = lay(text);
        const auto bytes = visualBytes(l);
        ASSERT_EQ(bytes.size(), 7u);
        const auto a = static_cast<std::uint32_t>(arabic.size() + 1);
        EXPECT_EQ((std::vector<std::uint32_t>(bytes.begin(), bytes.begin() + 3)),
                  (std::vector<std::uint32_t>{a, a + 1, a + 2}));
        EXPECT_EQ(bytes.back(), 0u);
        // The caret walks the logical order: from the right edge leftwards through the
        // Arabic, then rightwards through "Ali", ending at its right.
        const CaretStop start = l.caretAt(0), inLatin = l.caretAt(a + 1), end = l.carets.back();
        EXPECT_NEAR(start.position.x, l.width, 0.5f);
        EXPECT_LT(inLatin.position.x, end.position.x);
        EXPECT_LT(end.position.x, l.caretAt(arabic.size()).position.x);
    }
    // Digits inside Arabic keep their own left-to-right order.
    {
        const std::string text = arabic + " 42";
        const auto bytes = visualBytes(lay(text));
        ASSERT_EQ(bytes.size(), 6u);
        const auto four = static_cast<std::uint32_t>(arabic.size() + 1);
        EXPECT_EQ(bytes[0], four);
        EXPECT_EQ(bytes[1], four + 1);
    }
}

TEST_F(ShapingTest, ArabicLettersTakeTheirJoinedForms) {
    // The same letter alone and inside a word is a different glyph: shaping happened.
    const TextLayout alone = lay("م");
    const TextLayout word = lay("ممم");
    ASSERT_EQ(alone.glyphs.size(), 1u);
    ASSERT_EQ(word.glyphs.size(), 3u);
    std::set<std::uint32_t> forms;
    for (const LaidGlyph& g : word.glyphs)
        forms.insert(g.glyphId);
    EXPECT_EQ(forms.size(), 3u) << "initial, medial and final forms";
    EXPECT_EQ(forms.count(alone.glyphs[0].glyphId), 0u);
}

// The atlas grows as glyphs come: when it is full it gets wider, and glyphs already
// baked keep their texels (nothing is baked again, nothing moves).
TEST_F(ShapingTest, TheGlyphAtlasGrowsWithoutMovingBakedGlyphs) {
    const TextLayout first = lay("山");
    FontAtlas& atlas = *first.atlas;
    ASSERT_EQ(atlas.bakeSize(), 64);
    const Glyph& g = *first.glyphs.at(0).glyph;
    const UiTexture& t = atlas.texture();
    auto texels = [&] {
        std::vector<std::uint8_t> out;
        for (int y = 0; y < g.h; ++y)
            for (int x = 0; x < g.w; ++x)
                out.push_back(t.pixels[std::size_t(g.y + y) * t.width + g.x + x]);
        return out;
    };
    const std::vector<std::uint8_t> before = texels();
    const int width = t.width;
    std::string many;
    for (char32_t cp = 0x4E00; cp < 0x4E00 + 600; ++cp)
        utf8::append(many, cp);
    const TextLayout all = lay(many);
    ASSERT_EQ(all.atlas, &atlas);
    EXPECT_GT(t.width, width);
    EXPECT_EQ(texels(), before);
    EXPECT_EQ(&atlas.glyph(first.glyphs[0].face, first.glyphs[0].glyphId), &g);
    const Glyph& box = atlas.glyph(0);
    for (const LaidGlyph& laid : all.glyphs)
        ASSERT_NE(laid.glyph, &box);
}

}  // namespace
}  // namespace uitest
