// Text layout: the nine alignments, wrapping, UTF-8, missing glyphs, best fit and a
// missing font file.

#include "UiFixture.h"

#include <set>
#include <string>
#include <tuple>

#include "engine/core/Log.h"
#include "engine/ui/AtlasPacker.h"
#include "engine/ui/Font.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/Utf8.h"

namespace uitest {
namespace {

class TextTest : public UiFixture {
protected:
    Font& font() { return ui->fonts().font(FontStyle::Normal); }
    TextLayout lay(std::string_view text, TextSettings s) {
        TextLayout out;
        layoutText(font(), text, s, out);
        return out;
    }
};

TEST_F(TextTest, TheNineAlignmentsPlaceTheLineInTheRect) {
    const Vec2 rect(400, 200);
    const float size = 40;
    const TextLayout probe = lay("Hi", {size, rect});
    const float w = probe.width, ascent = probe.ascent;
    ASSERT_GT(w, 10.0f);
    struct Case {
        TextAnchor anchor;
        float x, baseline;
    };
    const float upper = 200 - ascent, middle = (200 + size) / 2 - ascent, lower = size - ascent;
    const Case cases[] = {
        {TextAnchor::UpperLeft, 0, upper},
        {TextAnchor::UpperCenter, (400 - w) / 2, upper},
        {TextAnchor::UpperRight, 400 - w, upper},
        {TextAnchor::MiddleLeft, 0, middle},
        {TextAnchor::MiddleCenter, (400 - w) / 2, middle},
        {TextAnchor::MiddleRight, 400 - w, middle},
        {TextAnchor::LowerLeft, 0, lower},
        {TextAnchor::LowerCenter, (400 - w) / 2, lower},
        {TextAnchor::LowerRight, 400 - w, lower},
    };
    for (const Case& c : cases) {
        const TextLayout l = lay("Hi", {size, rect, c.anchor});
        ASSERT_FALSE(l.carets.empty());
        EXPECT_NEAR(l.carets.front().position.x, c.x, 0.01f) << int(c.anchor);
        EXPECT_NEAR(l.carets.front().position.y, c.baseline, 0.01f) << int(c.anchor);
        EXPECT_NEAR(l.carets.back().position.x, c.x + w, 0.01f) << int(c.anchor);
        // The glyphs sit between the line's ends and around the baseline.
        for (const LaidGlyph& g : l.glyphs) {
            EXPECT_GE(g.min.x, c.x - 8.0f);
            EXPECT_LE(g.max.x, c.x + w + 8.0f);
            EXPECT_LT(g.min.y, c.baseline);
            EXPECT_GT(g.max.y, c.baseline);
        }
    }
}

TEST_F(TextTest, LongTextWrapsAtSpacesInsideTheRect) {
    const std::string text = "run over zombies and ram the rivals";
    const TextLayout wrapped = lay(text, {40, {300, 1000}});
    EXPECT_GT(wrapped.lineCount, 1);
    EXPECT_LE(wrapped.width, 300.0f);
    EXPECT_NEAR(wrapped.height, 40.0f * wrapped.lineCount, 0.01f);
    // Lines go down the rect, one line height apart; each starts at a word.
    float lastBaseline = 1e9f;
    int lineStarts = 0;
    for (const CaretStop& c : wrapped.carets)
        if (c.position.x == 0.0f && c.position.y < lastBaseline) {
            ++lineStarts;
            lastBaseline = c.position.y;
            EXPECT_NE(text[c.byteIndex], ' ');
        }
    EXPECT_EQ(lineStarts, wrapped.lineCount);

    const TextLayout oneLine = lay(text, {40, {300, 1000}, TextAnchor::UpperLeft, false});
    EXPECT_EQ(oneLine.lineCount, 1);
    EXPECT_GT(oneLine.width, 300.0f);

    // A word longer than the line is broken inside; a newline always breaks.
    EXPECT_GT(lay("AAAAAAAAAAAAAAAAAAAA", {40, {200, 1000}}).lineCount, 1);
    EXPECT_EQ(lay("LV.\n3", {40, {1000, 1000}}).lineCount, 2);
    EXPECT_EQ(lay("", {40, {100, 100}}).lineCount, 1);
    // Spaces alone never wrap, and the glyph count ignores them.
    EXPECT_EQ(lay("a b c", {40, {1000, 100}}).glyphs.size(), 3u);
}

TEST_F(TextTest, MultiByteCharactersAreOneGlyphEach) {
    const std::string text = "Zé €5 ü";  // é and ü two bytes, € three
    const TextLayout l = lay(text, {40, {1000, 100}});
    EXPECT_EQ(l.glyphs.size(), 5u);
    // A caret stop for every character, by byte index, then one at the end.
    std::vector<std::uint32_t> bytes;
    for (const CaretStop& c : l.carets)
        bytes.push_back(c.byteIndex);
    EXPECT_EQ(bytes, (std::vector<std::uint32_t>{0, 1, 3, 4, 7, 8, 9, 11}));
    // Accented capitals, quotes and dashes are in the font, not boxes.
    const TextLayout accents = lay("ÀÉÎÕÜ «—»", {40, {1000, 100}});
    EXPECT_EQ(accents.glyphs.size(), 8u);
    const Glyph& box = accents.atlas->glyph(0);
    for (const LaidGlyph& g : accents.glyphs)
        EXPECT_NE(g.glyph, &box);
}

TEST_F(TextTest, MissingCharactersDrawAsBoxesAndBadBytesAsReplacements) {
    // U+E123 is a private-use character DejaVu does not have; 0xFF is not UTF-8.
    const TextLayout l =
        lay("a\xEE\x84\xA3"
            "b\xFF",
            {40, {1000, 100}});
    ASSERT_EQ(l.glyphs.size(), 4u);
    const Glyph& box = l.atlas->glyph(0);
    EXPECT_EQ(l.glyphs[1].glyph, &box);
    EXPECT_EQ(l.glyphs[3].glyph, &l.atlas->glyph(utf8::kReplacement));
    EXPECT_NE(l.glyphs[3].glyph, &box);
    EXPECT_NE(l.glyphs[0].glyph, &box);
    EXPECT_GT(l.glyphs[1].max.x - l.glyphs[1].min.x, 10.0f);
}

TEST_F(TextTest, BestFitPicksTheLargestSizeThatFits) {
    GameObject* canvas = makeCanvas();
    auto* label = makeRect(canvas, "name", {0, 0}, {300, 60})->addComponent<Text>();
    label->bestFit = true;
    label->minSize = 10;
    label->maxSize = 80;
    label->text = "Go";
    ui->rebuildDrawList();
    EXPECT_EQ(label->resolvedFontSize(), 60) << "limited by the height";
    label->text = "A very long rival driver name";
    ui->rebuildDrawList();
    const int size = label->resolvedFontSize();
    EXPECT_LT(size, 60);
    EXPECT_GE(size, 10);
    TextSettings s{float(size), {300, 60}};
    EXPECT_TRUE(textFits(font(), label->text, s));
    s.fontSize = float(size + 1);
    EXPECT_FALSE(textFits(font(), label->text, s));
}

TEST_F(TextTest, LargeTextDrawsFromALargerBake) {
    EXPECT_EQ(lay("9", {24, {100, 100}}).atlas->bakeSize(), 32);
    EXPECT_EQ(lay("9", {60, {100, 100}}).atlas->bakeSize(), 64);
    EXPECT_EQ(lay("9", {220, {300, 300}}).atlas->bakeSize(), 128);
}

// Glyphs are one byte of coverage a texel: the plain image of "O" is anti-aliased
// (0, 255 and values between) and its dilated twin covers more texels.
TEST_F(TextTest, GlyphAtlasesHoldOneByteOfCoverageATexel) {
    FontAtlas& atlas = *lay("O", {60, {100, 100}}).atlas;
    const UiTexture& t = atlas.texture();
    ASSERT_EQ(t.format, TexelFormat::Alpha);
    ASSERT_EQ(t.pixels.size(), std::size_t(t.width) * t.height);
    const Glyph& g = atlas.glyph(U'O');
    auto covered = [&](int x0, int y0) {
        std::set<int> levels;
        int count = 0;
        for (int y = 0; y < g.h; ++y)
            for (int x = 0; x < g.w; ++x) {
                const int a = t.pixels[std::size_t(y0 + y) * t.width + x0 + x];
                levels.insert(a);
                count += a > 0;
            }
        EXPECT_TRUE(levels.count(0) && levels.count(255));
        EXPECT_GE(levels.size(), 3u);
        return count;
    };
    EXPECT_GT(covered(g.outlineX, g.outlineY), covered(g.x, g.y));
}

// While atlases stream to a renderer a font atlas keeps no texels: each glyph goes out as
// two blocks (plain and dilated) holding what a kept atlas holds at the same places, and
// a renderer that lost them gets every glyph again, rasterised anew to the same texels.
TEST_F(TextTest, AStreamedGlyphAtlasSendsBlocksAndTheSameTexelsAgainOnResend) {
    const std::string path = font().path();
    ASSERT_FALSE(path.empty());
    const std::u32string text = U"Ag";
    Font kept(path);
    FontAtlas& whole = kept.atlasFor(60);
    for (char32_t c : text)
        whole.glyph(c);
    setAtlasesStream(true);
    struct Off {
        ~Off() { setAtlasesStream(false); }
    } off;
    Font streamed(path);
    FontAtlas& sent = streamed.atlasFor(60);
    for (char32_t c : text)
        sent.glyph(c);
    const UiTexture& t = sent.texture();
    EXPECT_TRUE(t.streamed);
    EXPECT_TRUE(t.pixels.empty());
    const UiTexture& w = whole.texture();
    ASSERT_FALSE(w.streamed);
    auto region = [&w](int x0, int y0, int width, int height) {
        std::vector<std::uint8_t> out;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                out.push_back(w.pixels[std::size_t(y0 + y) * w.width + x0 + x]);
        return out;
    };
    auto expectBlocksMatch = [&] {
        ASSERT_EQ(t.blocks.size(), 2 * text.size());
        for (std::size_t i = 0; i < text.size(); ++i) {
            const Glyph& g = sent.glyph(text[i]);
            const Glyph& k = whole.glyph(text[i]);
            ASSERT_EQ(std::tie(g.x, g.y, g.outlineX, g.outlineY, g.w, g.h),
                      std::tie(k.x, k.y, k.outlineX, k.outlineY, k.w, k.h));
            int found = 0;
            for (const UiTexture::Block& b : t.blocks) {
                if (b.width != g.w || b.height != g.h) continue;
                if (b.x == g.x && b.y == g.y) found += b.texels == region(k.x, k.y, k.w, k.h);
                if (b.x == g.outlineX && b.y == g.outlineY)
                    found += b.texels == region(k.outlineX, k.outlineY, k.w, k.h);
            }
            EXPECT_EQ(found, 2) << static_cast<int>(text[i]);
        }
    };
    expectBlocksMatch();
    t.blocks.clear();
    t.blocksTaken = true;
    t.resend();
    expectBlocksMatch();
}

TEST(TextWithoutFontsTest, AMissingFontFileIsLoggedAndDrawsNothing) {
    engine::Engine engine;
    engine::Input::install(engine);
    engine::Log::takeCaptured();
    UiSystem* ui = &UiSystem::install(engine, {"/nonexistent/fonts"});
    GameObject* canvas = engine::createObject("Canvas");
    canvas->addComponent<Canvas>();
    GameObject* o = engine::createObject("label", canvas);
    o->addComponent<RectTransform>();
    auto* label = o->addComponent<Text>();
    label->text = "Still here";
    label->bestFit = true;
    engine.runFrame(kFrame);
    // The fonts load with the first text laid out.
    const auto lines = engine::Log::takeCaptured();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("DejaVuSans.ttf") != std::string::npos;
    }));
    EXPECT_FALSE(ui->fonts().usable());
    EXPECT_TRUE(ui->drawList().vertices.empty());
    EXPECT_EQ(ui->stats().glyphs, 0);
}

}  // namespace
}  // namespace uitest
