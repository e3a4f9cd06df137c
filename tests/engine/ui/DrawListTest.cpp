// The draw list: hierarchy and canvas order, what hidden things draw (nothing), the
// image types (sliced, horizontal and radial fills) and text effects.

#include "UiFixture.h"

#include <cmath>
#include <set>
#include <string_view>
#include <tuple>

#include "engine/core/Log.h"
#include "engine/ui/SpriteLibrary.h"

namespace uitest {
namespace {

using engine::ui::packColor;

class DrawListTest : public UiFixture {
protected:
    const UiDrawList& draw() {
        ui->rebuildDrawList();
        return ui->drawList();
    }
    // The colour of each quad (every 4 vertices), in draw order.
    std::vector<std::uint32_t> quadColors() {
        std::vector<std::uint32_t> out;
        const auto& v = draw().vertices;
        for (std::size_t i = 0; i < v.size(); i += 4)
            out.push_back(v[i].rgba);
        return out;
    }
    // Triangle area of the whole list, and its bounds.
    static float area(const UiDrawList& list) {
        float a = 0.0f;
        for (std::size_t i = 0; i < list.indices.size(); i += 3) {
            const Vec2 p = list.vertices[list.indices[i]].position,
                       q = list.vertices[list.indices[i + 1]].position,
                       r = list.vertices[list.indices[i + 2]].position;
            a += std::abs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
        }
        return a;
    }
    const Vec4 red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1}, grey{0.5f, 0.5f, 0.5f, 1};
};

TEST_F(DrawListTest, ParentsDrawBeforeChildrenAndSiblingsInOrder) {
    GameObject* canvas = makeCanvas();
    Image* parent = makeImage(canvas, "parent", {0, 0}, {100, 100}, red);
    makeImage(&parent->gameObject(), "child", {0, 0}, {50, 50}, green);
    makeImage(canvas, "sibling", {0, 0}, {100, 100}, blue);
    EXPECT_EQ(quadColors(), (std::vector{packColor(red), packColor(green), packColor(blue)}));

    // Moving the parent behind its sibling moves its child with it.
    parent->gameObject().setParent(nullptr);
    parent->gameObject().setParent(canvas);
    EXPECT_EQ(quadColors(), (std::vector{packColor(blue), packColor(red), packColor(green)}));
}

TEST_F(DrawListTest, CanvasesDrawBySortOrderThenHierarchy) {
    GameObject* top = makeCanvas("top", 10);
    GameObject* first = makeCanvas("first", 0);
    GameObject* second = makeCanvas("second", 0);
    makeImage(top, "t", {0, 0}, {10, 10}, red);
    makeImage(first, "f", {0, 0}, {10, 10}, green);
    makeImage(second, "s", {0, 0}, {10, 10}, blue);
    EXPECT_EQ(quadColors(), (std::vector{packColor(green), packColor(blue), packColor(red)}));
}

TEST_F(DrawListTest, HiddenObjectsAndDisabledGraphicsDrawNothing) {
    GameObject* canvas = makeCanvas();
    Image* panel = makeImage(canvas, "panel", {0, 0}, {100, 100}, red);
    makeImage(&panel->gameObject(), "inside", {0, 0}, {50, 50}, green);
    Image* other = makeImage(canvas, "other", {0, 0}, {100, 100}, blue);
    auto* label = makeRect(canvas, "label", {0, 0}, {300, 60})->addComponent<Text>();
    label->text = "Hidden";
    panel->gameObject().setActive(false);
    other->setEnabled(false);
    label->setEnabled(false);
    EXPECT_TRUE(draw().vertices.empty());
    EXPECT_EQ(ui->stats().elements, 0);

    // Hiding the object of a disabled graphic's parent and showing it again brings
    // back only what is enabled.
    panel->gameObject().setActive(true);
    EXPECT_EQ(quadColors(), (std::vector{packColor(red), packColor(green)}));
    // A hidden canvas hides everything on it.
    canvas->setActive(false);
    EXPECT_TRUE(draw().commands.empty());
}

TEST_F(DrawListTest, ColourAndAlphaReachTheVertices) {
    GameObject* canvas = makeCanvas();
    makeImage(canvas, "fade", {0, 0}, {10, 10}, {1.0f, 0.5f, 0.0f, 0.25f});
    const auto& v = draw().vertices;
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[0].rgba, 0x4000'80FFu);  // 0xAABBGGRR
}

TEST_F(DrawListTest, SlicedPanelsKeepTheirCornersAtSpritePixelSize) {
    GameObject* canvas = makeCanvas();
    Image* panel = makeImage(canvas, "panel", {100, 100}, {600, 300});
    panel->sprite = "panel_rounded";
    panel->type = ImageType::Sliced;
    const Sprite* sprite = ui->sprites().find("panel_rounded");
    ASSERT_NE(sprite, nullptr);
    const float border = sprite->border.x;
    const auto& list = draw();
    ASSERT_EQ(list.vertices.size(), 9u * 4u);
    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_EQ(list.commands[0].texture, &ui->sprites().texture());
    // The first quad is the bottom-left corner: border x border pixels.
    EXPECT_EQ(list.vertices[0].position, Vec2(100, 100));
    EXPECT_EQ(list.vertices[2].position, Vec2(100 + border, 100 + border));
    EXPECT_FLOAT_EQ(area(list), 600.0f * 300.0f);

    // Smaller than its two borders: the corners shrink to fit.
    panel->getComponent<RectTransform>()->sizeDelta = {40, 40};
    const auto& small = draw();
    EXPECT_EQ(small.vertices[2].position, Vec2(120, 120));
}

TEST_F(DrawListTest, HorizontalAndVerticalFillsClipTheQuadAndItsTexture) {
    GameObject* canvas = makeCanvas();
    Image* bar = makeImage(canvas, "bar", {100, 100}, {400, 100});
    bar->sprite = "pill";
    bar->type = ImageType::Filled;
    const Sprite& s = *ui->sprites().find("pill");
    const float texW = static_cast<float>(ui->sprites().texture().width);
    const float uMin = (s.x + 0.5f) / texW, uMax = (s.x + s.width - 0.5f) / texW;
    struct Case {
        FillMethod method;
        int origin;
        float amount;
        Vec2 min, max;
        float u0, u1;  // along x
    };
    const Case cases[] = {
        {FillMethod::Horizontal,
         0,
         0.25f,
         {100, 100},
         {200, 200},
         uMin,
         uMin + (uMax - uMin) * 0.25f},
        {FillMethod::Horizontal,
         1,
         0.25f,
         {400, 100},
         {500, 200},
         uMax - (uMax - uMin) * 0.25f,
         uMax},
        {FillMethod::Horizontal, 0, 1.7f, {100, 100}, {500, 200}, uMin, uMax},  // clamped
        {FillMethod::Vertical, 0, 0.5f, {100, 100}, {500, 150}, uMin, uMax},
        {FillMethod::Vertical, 1, 0.5f, {100, 150}, {500, 200}, uMin, uMax},
    };
    for (const Case& c : cases) {
        bar->fillMethod = c.method;
        bar->fillOrigin = c.origin;
        bar->fillAmount = c.amount;
        const auto& v = draw().vertices;
        ASSERT_EQ(v.size(), 4u);
        EXPECT_EQ(v[0].position, c.min) << c.amount;
        EXPECT_EQ(v[2].position, c.max) << c.amount;
        EXPECT_FLOAT_EQ(v[0].uv.x, c.u0);
        EXPECT_FLOAT_EQ(v[2].uv.x, c.u1);
    }
    bar->fillAmount = 0.0f;
    EXPECT_TRUE(draw().vertices.empty());
}

TEST_F(DrawListTest, RadialFillCoversTheRightSector) {
    GameObject* canvas = makeCanvas();
    // A disc: a ring's fill leaves out its hole (RingsLeaveTheirClearHoleOut).
    Image* ring = makeImage(canvas, "disc", {100, 100}, {200, 200});  // centre (200, 200)
    ring->sprite = "circle";
    ring->type = ImageType::Filled;
    ring->fillMethod = FillMethod::Radial360;
    struct Case {
        int origin;
        bool clockwise;
        float amount;
        Vec2 quadrant;    // sign of x and y from the centre that every vertex keeps (0: any)
        float areaShare;  // the fill goes by angle, so off the diagonals area is not the amount
    };
    const float tan36 = std::tan(glm::radians(36.0f)), tan18 = std::tan(glm::radians(18.0f));
    const Case cases[] = {
        {2, true, 0.25f, {1, 1}, 0.25f},    // from the top, clockwise: the top-right quarter
        {2, false, 0.25f, {-1, 1}, 0.25f},  // from the top, anticlockwise: top-left
        {0, true, 0.25f, {-1, -1}, 0.25f},  // from the bottom, clockwise: bottom-left
        {1, true, 0.5f, {0, -1}, 0.5f},     // from the right, clockwise half: the lower half
        {3, false, 0.5f, {0, -1}, 0.5f},  // from the left, anticlockwise half: also the lower half
        {0, true, 0.1f, {-1, -1}, 0.125f * tan36},        // 36 degrees along the bottom edge
        {0, true, 0.8f, {0, 0}, 0.75f + 0.125f * tan18},  // all but 72 degrees
    };
    for (const Case& c : cases) {
        ring->fillOrigin = c.origin;
        ring->fillClockwise = c.clockwise;
        ring->fillAmount = c.amount;
        const auto& list = draw();
        EXPECT_NEAR(area(list), 200.0f * 200.0f * c.areaShare, 1.0f) << c.origin << " " << c.amount;
        for (const auto& v : list.vertices) {
            const Vec2 d = v.position - Vec2(200, 200);
            if (c.quadrant.x != 0) {
                EXPECT_GE(d.x * c.quadrant.x, -0.01f) << c.origin << " " << c.amount;
            }
            if (c.quadrant.y != 0) {
                EXPECT_GE(d.y * c.quadrant.y, -0.01f) << c.origin << " " << c.amount;
            }
            // Texture coordinates follow the position across the sprite.
            const Sprite& s = *ui->sprites().find("circle");
            const float texW = static_cast<float>(ui->sprites().texture().width);
            const float u = (v.uv.x * texW - s.x - 0.5f) / (s.width - 1.0f);
            EXPECT_NEAR(u, (v.position.x - 100.0f) / 200.0f, 1e-3f);
        }
    }
    // Whole, the disc is drawn inside the octagon that cuts off its clear corners: less
    // than the square, all of the circle.
    ring->fillAmount = 1.0f;
    const float whole = area(draw());
    EXPECT_LT(whole, 0.86f * 200.0f * 200.0f);
    EXPECT_GT(whole, 0.7854f * 200.0f * 200.0f);
}

TEST_F(DrawListTest, UnknownSpritesWarnOnceAndDrawPlainColour) {
    GameObject* canvas = makeCanvas();
    Image* img = makeImage(canvas, "mystery", {0, 0}, {10, 10});
    img->sprite = "icon_unicorn";
    engine::Log::takeCaptured();
    draw();
    draw();
    const auto lines = engine::Log::takeCaptured();
    EXPECT_EQ(std::count_if(
                  lines.begin(), lines.end(),
                  [](const std::string& l) { return l.find("icon_unicorn") != std::string::npos; }),
              1);
    ASSERT_EQ(ui->drawList().commands.size(), 1u);
    EXPECT_EQ(ui->drawList().commands[0].texture, nullptr);
}

TEST_F(DrawListTest, BuiltInSpritesAreThereWithSoftEdges) {
    for (const char* name :
         {"white", "circle", "ring", "shadow_round", "panel_rounded", "panel_rounded_small",
          "panel_rounded_large", "panel_flat", "pill", "panel_shadow"})
        EXPECT_TRUE(ui->sprites().contains(name)) << name;
    // The circle's edge is anti-aliased: along its middle row alpha climbs through
    // in-between values rather than jumping from 0 to 255.
    const Sprite& c = *ui->sprites().find("circle");
    const UiTexture& t = ui->sprites().texture();
    std::set<int> levels;
    for (int x = 0; x < c.width / 2; ++x)
        levels.insert(
            t.pixels[((std::size_t(c.y) + c.height / 2 + 50) * t.width + c.x + x) * 4 + 3]);
    EXPECT_TRUE(levels.count(0) && levels.count(255));
    EXPECT_GE(levels.size(), 3u);
}

// A painted sprite has its size at once, but its place and pixels only once the texture
// is read; painters run in order, so one may copy a sprite painted before it,
// and one that makes the wrong number of bytes is logged and left transparent.
TEST(SpriteAtlasPainters, PaintOnFirstReadInOrder) {
    engine::ui::SpriteAtlas atlas;
    int runs = 0;
    const auto pixel = [](const UiTexture& t, const Sprite& s) {
        return t.pixels[(std::size_t(s.y) * t.width + s.x) * 4];
    };
    ASSERT_TRUE(atlas.add("red", 4, 4, [&runs](const UiTexture&) {
        ++runs;
        return std::vector<std::uint8_t>(4 * 4 * 4, 200);
    }));
    const Sprite* red = atlas.find("red");
    ASSERT_TRUE(atlas.add("copy", 4, 4, [&runs, red, &pixel](const UiTexture& t) {
        ++runs;
        return std::vector<std::uint8_t>(4 * 4 * 4, pixel(t, *red));
    }));
    ASSERT_TRUE(atlas.add("short", 4, 4,
                          [](const UiTexture&) { return std::vector<std::uint8_t>(3, 255); }));
    EXPECT_EQ(atlas.find("copy")->width, 4);
    EXPECT_EQ(runs, 0);

    engine::Log::takeCaptured();
    const UiTexture& t = atlas.texture();
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(pixel(t, *red), 200);
    EXPECT_EQ(pixel(t, *atlas.find("copy")), 200);
    EXPECT_EQ(pixel(t, *atlas.find("short")), 0);
    const auto lines = engine::Log::takeCaptured();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) {
                                return l.find("sprite painter") != std::string::npos;
                            }),
              1);
    atlas.texture();
    EXPECT_EQ(runs, 2);  // painted once
}

// While a renderer takes streamed textures the atlas keeps no texels: what was painted
// before goes to it once as the whole texture, each sprite painted after as its own block,
// and resend() queues every painted sprite again, oldest first, painting no other.
TEST(SpriteAtlasStreaming, BlocksInsteadOfPixelsAndEveryPaintedSpriteOnResend) {
    engine::ui::SpriteAtlas atlas;
    const std::vector<std::uint8_t> grey(2 * 2 * 4, 10);
    ASSERT_TRUE(atlas.add("before", 2, 2, grey.data()));
    ASSERT_FALSE(atlas.paintedSoFar().pixels.empty());
    SpriteAtlas::streamToRenderer(true);
    struct Off {
        ~Off() { SpriteAtlas::streamToRenderer(false); }
    } off;
    int runs = 0;
    const auto solid = [&runs](int size, std::uint8_t value) {
        return [&runs, size, value](const UiTexture&) {
            ++runs;
            return std::vector<std::uint8_t>(std::size_t(size) * size * 4, value);
        };
    };
    ASSERT_TRUE(atlas.add("a", 3, 3, solid(3, 20)));
    ASSERT_TRUE(atlas.add("b", 4, 4, solid(4, 30)));
    atlas.paint(*atlas.find("a"));

    const UiTexture& t = atlas.paintedSoFar();
    EXPECT_TRUE(t.streamed);
    EXPECT_TRUE(t.pixels.empty());
    ASSERT_EQ(t.blocks.size(), 2u);
    const Sprite& before = *atlas.find("before");
    const auto& whole = t.blocks[0];
    EXPECT_EQ(whole.width * whole.height * 4, static_cast<int>(whole.texels.size()));
    EXPECT_EQ(whole.texels[(std::size_t(before.y) * whole.width + before.x) * 4], 10);
    const Sprite& a = *atlas.find("a");
    EXPECT_EQ(std::tie(t.blocks[1].x, t.blocks[1].y, t.blocks[1].width),
              std::tie(a.x, a.y, a.width));
    EXPECT_EQ(t.blocks[1].texels, std::vector<std::uint8_t>(3 * 3 * 4, 20));

    // A renderer took them, then lost them: every painted sprite comes again.
    t.blocks.clear();
    t.blocksTaken = true;
    t.resend();
    ASSERT_EQ(t.blocks.size(), 2u);
    EXPECT_EQ(std::tie(t.blocks[0].x, t.blocks[0].y), std::tie(before.x, before.y));
    EXPECT_EQ(t.blocks[0].texels, grey);
    EXPECT_EQ(std::tie(t.blocks[1].x, t.blocks[1].y), std::tie(a.x, a.y));
    EXPECT_EQ(runs, 2);  // "a" twice, "b" never
    EXPECT_FALSE(atlas.painted("b"));
}

// A library picture of declared size is known to every atlas undrawn; a draw
// paints only the sprites it draws, and each picture is drawn once for the process
// however many atlases show it.
TEST_F(DrawListTest, DeclaredPicturesArePaintedWhenFirstDrawnOnly) {
    int drawsShown = 0, drawsHidden = 0;
    const auto square = [](const char* name, int* draws, std::uint8_t value) {
        SpriteLibrary::add(name, {6, 6}, [draws, value] {
            ++*draws;
            return SpriteImage{"", 6, 6, std::vector<std::uint8_t>(6 * 6 * 4, value), {}};
        });
    };
    square("test_shown", &drawsShown, 90);
    square("test_hidden", &drawsHidden, 40);
    GameObject* canvas = makeCanvas();
    makeImage(canvas, "shown", {0, 0}, {50, 50})->sprite = "test_shown";
    Image* hidden = makeImage(canvas, "hidden", {0, 0}, {50, 50});
    hidden->sprite = "test_hidden";
    hidden->gameObject().setActive(false);
    EXPECT_EQ(ui->sprites().find("test_hidden")->width, 6);  // known, not drawn
    EXPECT_EQ(drawsShown + drawsHidden, 0);

    const UiDrawList& list = draw();
    ASSERT_EQ(list.commands.size(), 1u);
    const UiTexture& drawn = *list.commands[0].texture;
    const Sprite& shown = *ui->sprites().find("test_shown");
    EXPECT_EQ(drawn.pixels[(std::size_t(shown.y) * drawn.width + shown.x) * 4], 90);
    EXPECT_EQ(drawsShown, 1);
    EXPECT_EQ(drawsHidden, 0);
    EXPECT_FALSE(SpriteLibrary::drawn("test_hidden"));
    EXPECT_FALSE(ui->sprites().painted("test_hidden"));

    // Reading the whole texture paints the rest; another atlas copies, never redraws.
    const UiTexture& all = ui->sprites().texture();
    const Sprite& h = *ui->sprites().find("test_hidden");
    EXPECT_EQ(all.pixels[(std::size_t(h.y) * all.width + h.x) * 4], 40);
    SpriteAtlas other;
    const Sprite& again = *other.find("test_hidden");
    EXPECT_EQ(other.texture().pixels[(std::size_t(again.y) * other.texture().width + again.x) * 4],
              40);
    EXPECT_EQ(drawsShown, 1);
    EXPECT_EQ(drawsHidden, 1);
    EXPECT_EQ(SpriteLibrary::image("test_shown")->rgba.front(), 90);
}

// While pictures are not kept (a renderer holds them), a library picture is shared while
// someone holds it, freed when the last reader lets go, and drawn again if read after.
TEST(SpriteLibraryKeeping, APictureNotKeptIsDrawnAgainOnceLetGo) {
    auto draws = std::make_shared<int>(0);
    SpriteLibrary::add("test_lent", {2, 2}, [draws] {
        ++*draws;
        return SpriteImage{"", 2, 2, std::vector<std::uint8_t>(2 * 2 * 4, 7), {}};
    });
    SpriteLibrary::keepPictures(false);
    struct Keep {
        ~Keep() { SpriteLibrary::keepPictures(true); }
    } keep;
    {
        const auto held = SpriteLibrary::image("test_lent");
        EXPECT_EQ(SpriteLibrary::image("test_lent"), held);
    }
    EXPECT_EQ(*draws, 1);
    EXPECT_EQ(SpriteLibrary::image("test_lent")->rgba.front(), 7);
    EXPECT_EQ(*draws, 2);
    EXPECT_TRUE(SpriteLibrary::drawn("test_lent"));
}

TEST_F(DrawListTest, OutlinedTextDrawsItsOutlineUnderEveryGlyph) {
    GameObject* canvas = makeCanvas();
    auto* label = makeRect(canvas, "label", {0, 0}, {600, 100})->addComponent<Text>();
    label->text = "KILL10";
    label->fontSize = 60;
    const std::size_t plain = draw().vertices.size() / 4;
    EXPECT_EQ(plain, 6u);
    label->effect = TextEffect::Outline;
    label->effectColor = {0, 0, 0, 1};
    const auto& v = draw().vertices;
    ASSERT_EQ(v.size() / 4, 12u);
    // Outline quads come first, in the effect colour, on the same spot as the glyphs
    // but cut from the dilated images.
    EXPECT_EQ(v[0].rgba, packColor({0, 0, 0, 1}));
    EXPECT_EQ(v[6 * 4].rgba, packColor({1, 1, 1, 1}));
    EXPECT_EQ(v[0].position, v[6 * 4].position);
    EXPECT_NE(v[0].uv, v[6 * 4].uv);
    // A shadow is the same glyphs moved by the effect distance.
    label->effect = TextEffect::Shadow;
    label->effectDistance = {4, -4};
    const auto& s = draw().vertices;
    EXPECT_EQ(s[0].position, s[6 * 4].position + Vec2(4, -4));
    EXPECT_EQ(s[0].uv, s[6 * 4].uv);
}

}  // namespace
}  // namespace uitest

namespace uitest {
namespace {

// Whether `p` lies in a triangle of the list (edges included), and the uv there.
bool coveredAt(const UiDrawList& list, Vec2 p, Vec2* uv = nullptr) {
    for (std::size_t i = 0; i + 2 < list.indices.size(); i += 3) {
        const engine::ui::UiVertex& a = list.vertices[list.indices[i]];
        const engine::ui::UiVertex& b = list.vertices[list.indices[i + 1]];
        const engine::ui::UiVertex& c = list.vertices[list.indices[i + 2]];
        const Vec2 e0 = b.position - a.position, e1 = c.position - a.position, d = p - a.position;
        const float det = e0.x * e1.y - e1.x * e0.y;
        if (std::abs(det) < 1e-9f) continue;
        const float s = (d.x * e1.y - e1.x * d.y) / det, t = (e0.x * d.y - d.x * e0.y) / det;
        if (s < -1e-4f || t < -1e-4f || s + t > 1.0f + 1e-4f) continue;
        if (uv) *uv = a.uv + s * (b.uv - a.uv) + t * (c.uv - a.uv);
        return true;
    }
    return false;
}

TEST_F(DrawListTest, InvisibleColoursDrawNothing) {
    GameObject* canvas = makeCanvas();
    makeImage(canvas, "clear", {0, 0}, {100, 100}, {1, 1, 1, 0});
    Image* panel = makeImage(canvas, "panel", {0, 0}, {300, 100}, {1, 1, 1, 0});
    panel->sprite = "panel_rounded";
    panel->type = ImageType::Sliced;
    auto* label = makeRect(canvas, "label", {0, 0}, {300, 60})->addComponent<Text>();
    label->text = "Gone";
    label->color = {1, 1, 1, 0};
    label->effect = TextEffect::Outline;
    EXPECT_TRUE(draw().indices.empty());
    EXPECT_TRUE(draw().commands.empty());

    // A glimpse of alpha draws as before.
    label->color = {1, 1, 1, 0.01f};
    EXPECT_FALSE(draw().indices.empty());
}

// A ring is drawn as the frame round its clear hole, whole or filled radially, and a
// round picture inside the octagon that cuts off its clear corners: every point it
// leaves out of its rectangle (or its sector) would only have mixed transparent texels,
// every point it draws has the quad's own uv.
TEST_F(DrawListTest, RingsLeaveTheirClearHoleOut) {
    struct Case {
        const char* what;
        const char* sprite;
        ImageType type;
        float fill;  // radial: from the top, clockwise
        float areaShare;
    };
    for (const Case& c : {Case{"whole", "ring", ImageType::Simple, 1.0f, 0.5f},
                          Case{"radial", "ring", ImageType::Filled, 0.6f, 0.6f * 0.6f},
                          Case{"disc", "circle", ImageType::Simple, 1.0f, 0.86f}}) {
        SCOPED_TRACE(c.what);
        GameObject* canvas = makeCanvas();
        const Vec2 at(100, 200), size(300, 180);  // stretched: the hole is an ellipse
        Image* ring = makeImage(canvas, "ring", at, size);
        ring->sprite = c.sprite;
        ring->type = c.type;
        ring->fillMethod = FillMethod::Radial360;
        ring->fillOrigin = 2;
        ring->fillClockwise = true;
        ring->fillAmount = c.fill;
        const UiDrawList& list = draw();
        const Sprite& s = *ui->sprites().find(c.sprite);
        const UiTexture& t = ui->sprites().texture();
        ASSERT_FALSE(t.pixels.empty());
        const bool holed = std::string_view(c.sprite) == "ring";
        if (holed) {
            EXPECT_GT(s.clearRadius, 0.3f * s.width);
        }
        EXPECT_LE(s.inkRadius, 0.5f * s.width);
        ASSERT_EQ(list.commands.size(), 1u);
        EXPECT_LT(area(list), c.areaShare * size.x * size.y);
        EXPECT_EQ(coveredAt(list, at + size * 0.5f), !holed);

        // The quad's uv: texel centre to texel centre, v down.
        const Vec2 tex(t.width, t.height);
        const Vec2 uvMin = (Vec2(s.x, s.y) + 0.5f) / tex;
        const Vec2 uvMax = (Vec2(s.x + s.width, s.y + s.height) - 0.5f) / tex;
        auto alphaAt = [&](int x, int y) {
            return t.pixels[(static_cast<std::size_t>(y) * t.width + x) * 4 + 3];
        };
        // Degrees clockwise from the top, in the square the ring is stretched over.
        auto fromTop = [](Vec2 f) {
            const float a = std::atan2(f.x - 0.5f, f.y - 0.5f) * 57.29578f;
            return std::fmod(a + 360.0f, 360.0f);
        };
        int covered = 0, left = 0;
        for (int j = 0; j <= 60; ++j)
            for (int i = 0; i <= 60; ++i) {
                const Vec2 f(i / 60.0f, j / 60.0f);
                const Vec2 quadUv(uvMin.x + (uvMax.x - uvMin.x) * f.x,
                                  uvMax.y - (uvMax.y - uvMin.y) * f.y);
                const float angle = fromTop(f), end = 360.0f * c.fill;
                const bool inSector = c.fill >= 1.0f || angle < end - 1.0f;
                Vec2 uv;
                if (coveredAt(list, at + f * size, &uv)) {
                    ++covered;
                    EXPECT_TRUE(c.fill >= 1.0f || angle <= end + 1.0f) << i << "," << j;
                    EXPECT_NEAR(uv.x, quadUv.x, 1e-5f);
                    EXPECT_NEAR(uv.y, quadUv.y, 1e-5f);
                    continue;
                }
                if (!inSector) continue;
                ++left;
                // The four texels a bilinear read there mixes.
                const Vec2 texel = quadUv * tex - 0.5f;
                const int x0 = static_cast<int>(std::floor(texel.x)),
                          y0 = static_cast<int>(std::floor(texel.y));
                for (int dy = 0; dy <= 1; ++dy)
                    for (int dx = 0; dx <= 1; ++dx)
                        EXPECT_EQ(alphaAt(x0 + dx, y0 + dy), 0) << "left out at " << i << "," << j;
            }
        EXPECT_GT(covered, 0);
        EXPECT_GT(left, 0);
        canvas->setActive(false);
    }

    // A small ring's hole and corners are not worth the triangles: one quad, as ever.
    // A disc has ink at its centre: its octagon, a fan of six triangles.
    GameObject* canvas = makeCanvas();
    makeImage(canvas, "badge", {700, 200}, {60, 60})->sprite = "ring";
    EXPECT_EQ(draw().indices.size(), 6u);
    makeImage(canvas, "disc", {500, 200}, {100, 100})->sprite = "circle";
    EXPECT_EQ(draw().indices.size(), 6u + 18u);
}

}  // namespace
}  // namespace uitest
