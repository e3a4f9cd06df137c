// Colour emoji in names (pictures of the colour face, drawn untinted from their own
// atlas, outlined like letters), the outline fallback where no colour face is
// installed, and fallback faces opened only when text needs them.

#include <hb.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/Font.h"
#include "engine/ui/FontFinder.h"
#include "engine/ui/TextLayout.h"

namespace uitest {
namespace {

using engine::ui::packColor;

const std::string kCar = "\U0001F697", kFire = "\U0001F525", kGrin = "\U0001F600",
                  kThumb = "\U0001F44D";

TextLayout lay(Font& font, const std::string& text) {
    TextLayout out;
    layoutText(font, text, {64, {4000, 200}, TextAnchor::UpperLeft, false}, out);
    return out;
}

bool fromFile(const Font& font, const LaidGlyph& g, const char* file) {
    return font.source(g.face).path.find(file) != std::string::npos;
}

// Texels of a colour glyph whose colour is far from any grey, among its inked ones.
int colouredTexels(const UiTexture& t, const Glyph& g) {
    int n = 0;
    for (int y = 0; y < g.h; ++y)
        for (int x = 0; x < g.w; ++x) {
            const std::uint8_t* p =
                &t.pixels[(std::size_t(g.colorY + y) * t.width + g.colorX + x) * 4];
            const int spread = std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]});
            if (p[3] > 128 && spread > 60) ++n;
        }
    return n;
}

// The chain as found on this system, its colour family one that is not installed: a
// system with no colour emoji font.
FontChain withoutColourFace() {
    FontChain chain = findUiFonts(false);
    for (FallbackFamily& f : chain.fallbacks)
        if (f.color) f.family = "Crush Derby No Such Emoji";
    return chain;
}

class ColorEmojiTest : public UiFixture {
protected:
    Font& font() { return ui->fonts().font(FontStyle::Normal); }
};

TEST_F(ColorEmojiTest, EmojiInANameArePicturesInTheirOwnColours) {
    // The grin is in the UI face too, as an outline: emoji are pictures all the same.
    const TextLayout l = lay(font(), "Ana " + kGrin + kCar + kFire);
    ASSERT_EQ(l.glyphs.size(), 6u);
    const UiTexture& pictures = l.atlas->colorTexture();
    ASSERT_EQ(pictures.format, TexelFormat::Rgba);
    for (std::size_t i = 0; i < l.glyphs.size(); ++i) {
        SCOPED_TRACE(i);
        const LaidGlyph& g = l.glyphs[i];
        const bool emoji = i >= 3;
        EXPECT_EQ(g.glyph->color, emoji);
        EXPECT_TRUE(fromFile(font(), g, emoji ? "NotoColorEmoji" : "DejaVuSans"));
        if (emoji) {
            EXPECT_GT(colouredTexels(pictures, *g.glyph), g.glyph->w * g.glyph->h / 8)
                << "a grin, a car and a flame are mostly yellow, red and orange";
            // Scaled to the text: about as tall as the line.
            EXPECT_NEAR(g.max.y - g.min.y, 64.0f, 16.0f);
        }
    }
    // Sequences of several characters become one picture (the family's is grey).
    struct Sequence {
        std::string text;
        bool coloured;
    };
    const Sequence sequences[] = {
        {"\U0001F468\u200D\U0001F469\u200D\U0001F467", false},
        {"\U0001F469\u200D\U0001F692", true},  // a woman firefighter
        {"\U0001F1EA\U0001F1F8", true},
        {kThumb + "\U0001F3FD", true},
    };
    for (const Sequence& s : sequences) {
        SCOPED_TRACE(s.text);
        const TextLayout one = lay(font(), s.text);
        ASSERT_EQ(one.glyphs.size(), 1u);
        EXPECT_TRUE(one.glyphs[0].glyph->color);
        EXPECT_EQ(colouredTexels(pictures, *one.glyphs[0].glyph) > 0, s.coloured);
    }
}

TEST_F(ColorEmojiTest, PicturesDrawUntintedWithTheTextsAlphaOverTheLabelOutline) {
    GameObject* canvas = makeCanvas();
    auto* label = makeRect(canvas, "label", {0, 0}, {900, 100})->addComponent<Text>();
    label->text = "Ana " + kCar;
    label->fontSize = 60;
    label->color = {1.0f, 0.2f, 0.2f, 0.5f};
    label->effect = TextEffect::Outline;
    label->effectColor = {0, 0, 0, 1};
    ui->rebuildDrawList();
    const UiDrawList& list = ui->drawList();
    const TextLayout& l = label->layout();
    const UiTexture* letters = &l.atlas->texture();
    const UiTexture* pictures = &l.atlas->colorTexture();
    // Outlines of all four glyphs (the car's silhouette too), the letters, the car.
    ASSERT_EQ(list.commands.size(), 2u);
    EXPECT_EQ(list.commands[0].texture, letters);
    EXPECT_EQ(list.commands[0].indexCount, 7u * 6u);
    EXPECT_EQ(list.commands[1].texture, pictures);
    EXPECT_EQ(list.commands[1].indexCount, 6u);
    const std::size_t car = list.vertices.size() - 4;
    EXPECT_EQ(list.vertices[car].rgba, packColor({1, 1, 1, 0.5f}));
    EXPECT_EQ(list.vertices[car - 4].rgba, packColor(label->color));
    EXPECT_EQ(list.vertices[3 * 4].rgba, packColor({0, 0, 0, 0.5f})) << "the car's outline";
    EXPECT_EQ(list.vertices[3 * 4].position, list.vertices[car].position);
}

TEST_F(ColorEmojiTest, WithoutAColourFaceEmojiKeepTheirOutlines) {
    Font outlines(withoutColourFace(), false);
    const TextLayout l = lay(outlines, "Ana " + kGrin + kThumb);
    ASSERT_EQ(l.glyphs.size(), 5u);
    for (const LaidGlyph& g : l.glyphs)
        EXPECT_FALSE(g.glyph->color);
    EXPECT_TRUE(fromFile(outlines, l.glyphs[3], "DejaVuSans"));
    EXPECT_TRUE(fromFile(outlines, l.glyphs[4], "NotoSansSymbols2"));
    EXPECT_TRUE(l.atlas->colorTexture().pixels.empty());
    for (std::size_t i = 0; i < outlines.faceCount(); ++i)
        EXPECT_EQ(outlines.source(i).path.find("ColorEmoji"), std::string::npos);
    // An emoji only the colour face has is a hollow box, as it is with no such face.
    const TextLayout car = lay(outlines, kCar);
    ASSERT_EQ(car.glyphs.size(), 1u);
    EXPECT_EQ(car.glyphs[0].glyph, &car.atlas->glyph(0));
}

TEST_F(ColorEmojiTest, FallbackFacesOpenOnlyWhenTextNeedsThem) {
    Font lazy(findUiFonts(false), false);
    EXPECT_EQ(lazy.faceCount(), 1u);
    lay(lazy, "Ana Ngo\u0323\u0302 42!");
    EXPECT_EQ(lazy.faceCount(), 1u) << "the UI face has every letter";
    lay(lazy, "\u0645\u062D\u0645\u062F");  // Arabic: the chain's first fallback
    ASSERT_EQ(lazy.faceCount(), 2u);
    EXPECT_NE(lazy.source(1).path.find("NotoSansArabic"), std::string::npos);

    // Whatever order text comes in, every character is drawn by the face it would be
    // with the whole chain open from the start.
    Font open(findUiFonts(false), false);
    lay(open, "\u0985");  // Bengali: no face of the chain has it, so all are opened
    const std::size_t chain = open.faceCount();
    EXPECT_GE(chain, 8u);
    struct Ask {
        char32_t cp;
        const char* script;  // ISO 15924, "" for none
    };
    const Ask asks[] = {
        {U'\u05D3', "Hebr"},     {U'\u0915', "Deva"},     {U'\u0E2A', "Thai"}, {U'\u5C71', "Hani"},
        {U'\u0627', "Arab"},     {U'\u0645', ""},         {U'\U0001F3CE', ""}, {U'\U0001F600', ""},
        {U'\U0001F600', "Zsye"}, {U'\U0001F697', "Zsye"}, {U'\u2605', ""},     {U'A', "Zsye"},
        {U'\u0985', ""},
    };
    for (const Ask& a : asks) {
        SCOPED_TRACE(static_cast<std::uint32_t>(a.cp));
        const std::uint32_t script =
            *a.script ? std::uint32_t(hb_script_from_string(a.script, -1)) : 0u;
        const int got = lazy.faceFor(a.cp, script), want = open.faceFor(a.cp, script);
        ASSERT_GE(got, 0);
        ASSERT_GE(want, 0);
        EXPECT_EQ(lazy.source(std::size_t(got)).path, open.source(std::size_t(want)).path);
        EXPECT_EQ(got, want) << "the same place in the same chain";
    }
}

}  // namespace
}  // namespace uitest
