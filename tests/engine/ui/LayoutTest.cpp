// Rect layout: anchors, pivot, anchored position, scale and rotation, and the
// conversions between screen points and rectangles.

#include "UiFixture.h"

#include "engine/core/Math.h"

namespace uitest {
namespace {

// Compares both corners, with a small tolerance for float rounding. The label is printed on
// failure, which tells table cases apart.
void expectRect(const UiRect& r, Vec2 min, Vec2 max, const std::string& what) {
    EXPECT_NEAR(r.min.x, min.x, 0.01f) << what;
    EXPECT_NEAR(r.min.y, min.y, 0.01f) << what;
    EXPECT_NEAR(r.max.x, max.x, 0.01f) << what;
    EXPECT_NEAR(r.max.y, max.y, 0.01f) << what;
}

// The expected numbers throughout assume a canvas of 1080 by 1920 with the origin at the bottom
// left and y pointing up, so its centre is (540, 960).
class LayoutTest : public UiFixture {};

TEST_F(LayoutTest, AnchorsPivotAndAnchoredPositionPlaceTheRect) {
    // The first five vectors are the inputs; min and max are the expected corners on screen.
    struct Case {
        const char* what;
        Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
        Vec2 min, max;
    };
    // The size is the span between the anchors plus sizeDelta, and the pivot point is its place in
    // that span plus the anchored position. For the top bar the span is 1080 by 0 at y 1920, so
    // the size is 1080 by 120. Its pivot is on the top edge at 1920 - 30 = 1890, which puts the
    // bottom at 1770.
    const Case cases[] = {
        {"centred point anchor",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {200, 100},
         {440, 910},
         {640, 1010}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20}, {110, 70}},
        {"top-right corner, pivot there too",
         {1, 1},
         {1, 1},
         {1, 1},
         {-10, -20},
         {100, 50},
         {970, 1850},
         {1070, 1900}},
        {"pivot moves the rect round the anchor",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 1},
         {0, 0},
         {200, 100},
         {540, 860},
         {740, 960}},
        {"full stretch with margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-100, -200},
         {50, 100},
         {1030, 1820}},
        {"top bar stretched across",
         {0, 1},
         {1, 1},
         {0.5f, 1},
         {0, -30},
         {0, 120},
         {0, 1770},
         {1080, 1890}},
        {"stretch moved off centre",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {100, 0},
         {0, 0},
         {100, 0},
         {1180, 1920}},
    };
    GameObject* canvas = makeCanvas();
    for (const Case& c : cases) {
        auto* rt = engine::createObject(c.what, canvas)->addComponent<RectTransform>();
        rt->setAnchors(c.anchorMin, c.anchorMax);
        rt->pivot = c.pivot;
        rt->anchoredPosition = c.position;
        rt->sizeDelta = c.sizeDelta;
        // The rect is laid out on request here, with no frame run after its fields are set.
        ASSERT_TRUE(rt->refresh());
        expectRect(rt->screenRect(), c.min, c.max, c.what);
    }
}

TEST_F(LayoutTest, ChildrenLayOutInsideTheirParentsRect) {
    GameObject* canvas = makeCanvas();
    // With the default centred anchors and pivot, the panel's centre is at (640, 960), so it
    // covers 440..840 by 760..1160. The corner child starts 10 in from its bottom left, at (450,
    // 770).
    auto* panel = engine::createObject("panel", canvas)->addComponent<RectTransform>();
    panel->anchoredPosition = {100, 0};
    panel->sizeDelta = {400, 400};
    GameObject* corner = makeRect(&panel->gameObject(), "corner", {10, 10}, {50, 50});
    auto* fill = engine::createObject("fill", &panel->gameObject())->addComponent<RectTransform>();
    fill->stretchToParent();
    // A negative delta on a stretched rect is a margin shared by both sides: 400 - 20 = 380, which
    // leaves 10 at each edge.
    fill->sizeDelta = {-20, -20};
    frame();
    expectRect(corner->getComponent<RectTransform>()->screenRect(), {450, 770}, {500, 820},
               "corner");
    expectRect(fill->screenRect(), {450, 770}, {830, 1150}, "fill");
    // Resizing the parent moves what is anchored to it on the next layout.
    panel->sizeDelta = {200, 200};
    frame();
    // The panel now covers 540..740 by 860..1060, and the fill keeps its margin of 10 without
    // being touched itself.
    expectRect(fill->screenRect(), {550, 870}, {730, 1050}, "fill after resize");
}

TEST_F(LayoutTest, ScaleAndRotationComeFromTheTransformAndActAboutThePivot) {
    GameObject* canvas = makeCanvas();
    auto* centred = engine::createObject("centred", canvas)->addComponent<RectTransform>();
    centred->sizeDelta = {200, 100};
    // The 200 by 100 rect becomes 400 by 200 round (540, 960), growing equally on all sides.
    centred->transform().setLocalScale({2, 2, 1});
    GameObject* cornered = makeRect(canvas, "cornered", {100, 100}, {200, 100});
    // The pivot of this one is its bottom-left corner, so (100, 100) stays fixed while the size
    // becomes 100 by 300.
    cornered->transform().setLocalScale({0.5f, 3, 1});
    auto* turned = engine::createObject("turned", canvas)->addComponent<RectTransform>();
    turned->sizeDelta = {200, 100};
    // A quarter turn swaps width and height about the centre: 100 wide and 200 high.
    turned->transform().setLocalEulerAngles({0, 0, 90});
    // A child of a scaled parent is scaled with it.
    GameObject* child = makeRect(&centred->gameObject(), "child", {0, 0}, {10, 10});
    frame();
    expectRect(centred->screenRect(), {340, 860}, {740, 1060}, "scaled about the centre");
    expectRect(cornered->getComponent<RectTransform>()->screenRect(), {100, 100}, {200, 400},
               "scaled about the corner");
    expectRect(turned->screenRect(), {490, 860}, {590, 1060}, "turned a quarter");
    // The child sits at its parent's bottom-left corner, and its 10 by 10 becomes 20 by 20 through
    // the parent's scale alone.
    expectRect(child->getComponent<RectTransform>()->screenRect(), {340, 860}, {360, 880},
               "child of scaled");
}

TEST_F(LayoutTest, TransformLocalPositionAndAnchoredPositionStayInStep) {
    GameObject* canvas = makeCanvas();
    GameObject* o = makeRect(canvas, "popup", {0, 0}, {100, 100});
    auto* rt = o->getComponent<RectTransform>();
    // Puts the anchor on the parent's pivot. Only then are the anchored position and the local
    // position the same numbers, as the check below needs.
    rt->setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->anchoredPosition = {30, 40};
    frame();
    // The local position is the pivot relative to the parent's pivot (the screen centre).
    EXPECT_EQ(Vec2(o->transform().localPosition()), Vec2(30, 40));
    // Game code that moves the Transform moves the element.
    o->transform().setLocalPosition({-200, 100, 0});
    frame();
    EXPECT_EQ(rt->anchoredPosition, Vec2(-200, 100));
    // 540 - 200 = 340. The popup's pivot is still its bottom-left corner, so the pivot's x is also
    // the rect's left edge.
    EXPECT_NEAR(rt->screenRect().min.x, 340.0f, 0.01f);
}

TEST_F(LayoutTest, ScreenPointsConvertIntoARectanglesOwnSpace) {
    GameObject* canvas = makeCanvas();
    GameObject* box = makeRect(canvas, "box", {100, 200}, {200, 100});
    auto* rt = box->getComponent<RectTransform>();
    // Pivot and position change together, so the box still covers 100..300 by 200..300 and only
    // the origin of its local space moves to its centre.
    rt->pivot = {0.5f, 0.5f};  // pivot at (200, 250) on screen
    rt->anchoredPosition = {200, 250};
    struct Case {
        Vec2 screen, local;
        bool inside;
    };
    // The local point is the screen point minus the pivot: (110, 210) - (200, 250) = (-90, -40).
    // Edges count as inside, and a point outside still gets its local coordinates.
    const Case cases[] = {
        {{200, 250}, {0, 0}, true},      // the pivot
        {{110, 210}, {-90, -40}, true},  // near the bottom-left corner
        {{300, 300}, {100, 50}, true},   // exactly on the top-right corner
        {{301, 250}, {101, 0}, false},   // just right of it
        {{900, 1800}, {700, 1550}, false},
    };
    for (const Case& c : cases) {
        // No frame runs after the pivot and position are set, so the conversion itself must work
        // from the current fields.
        const auto p = screenPointToLocalPointInRectangle(*rt, c.screen);
        ASSERT_TRUE(p.has_value());
        EXPECT_NEAR(p->local.x, c.local.x, 0.01f);
        EXPECT_NEAR(p->local.y, c.local.y, 0.01f);
        EXPECT_EQ(p->inside, c.inside) << c.screen.x << "," << c.screen.y;
    }
    // A scaled rect maps screen distances to smaller local ones.
    box->transform().setLocalScale({2, 2, 1});
    // The point is 100 to the right of the pivot on screen, which is 50 in the space of a box
    // drawn at twice its size.
    const auto scaled = screenPointToLocalPointInRectangle(*rt, {300, 250});
    ASSERT_TRUE(scaled.has_value());
    EXPECT_NEAR(scaled->local.x, 50.0f, 0.01f);
    EXPECT_NEAR(screenCenter(*rt)->x, 200.0f, 0.01f);
    // Moved, by its own fields or its parent's, after a conversion: the next one follows.
    box->transform().setLocalScale({1, 1, 1});
    rt->anchoredPosition = {400, 250};
    EXPECT_NEAR(screenPointToLocalPointInRectangle(*rt, {300, 250})->local.x, -100.0f, 0.01f);
    // The new parent is as large as the canvas but shifted by 50. The box keeps its anchored
    // position of 400 under it, so its pivot is at 450 on screen, and 300 - 450 = -150.
    GameObject* frameObject = makeRect(canvas, "frame", {50, 0}, {1080, 1920});
    box->setParent(frameObject, false);
    EXPECT_NEAR(screenPointToLocalPointInRectangle(*rt, {300, 250})->local.x, -150.0f, 0.01f);
    // Only the parent moves here. A result remembered for the box and checked against its own
    // fields alone would still give -150.
    frameObject->getComponent<RectTransform>()->anchoredPosition = {0, 0};
    EXPECT_NEAR(screenPointToLocalPointInRectangle(*rt, {300, 250})->local.x, -100.0f, 0.01f);
    box->setParent(canvas, false);

    // The canvas itself: its centre is the screen centre.
    const auto onCanvas =
        screenPointToLocalPointInRectangle(*canvas->getComponent<RectTransform>(), {540, 960});
    ASSERT_TRUE(onCanvas.has_value());
    EXPECT_EQ(onCanvas->local, Vec2(0, 0));
    EXPECT_TRUE(onCanvas->inside);
    // A point off the canvas still gives a value, with inside false, so an empty result is not the
    // way to test for a miss.
    EXPECT_FALSE(
        screenPointToLocalPointInRectangle(*canvas->getComponent<RectTransform>(), {-5, 960})
            ->inside);

    // Hidden, or flattened to nothing: no conversion.
    box->transform().setLocalScale({0, 1, 1});
    // A width scaled to zero cannot be undone: every local x would land on the same screen x.
    EXPECT_FALSE(screenPointToLocalPointInRectangle(*rt, {200, 250}).has_value());
    // The scale is put back so that being inactive is the only reason left for the next empty
    // answer.
    box->transform().setLocalScale({1, 1, 1});
    box->setActive(false);
    EXPECT_FALSE(screenPointToLocalPointInRectangle(*rt, {200, 250}).has_value());
}

TEST_F(LayoutTest, ScreenCenterOfAnswersOnlyForShownElementsOnScreen) {
    GameObject* canvas = makeCanvas();
    GameObject* button = makeRect(canvas, "button", {100, 100}, {200, 100});
    // It starts at x 2000, beyond the right edge at 1080, so it is active and laid out but cannot
    // be seen.
    GameObject* offScreen = makeRect(canvas, "away", {2000, 100}, {100, 100});
    GameObject* plain = engine::createObject("plain", canvas);  // no RectTransform
    GameObject* loose = engine::createObject("loose");          // not under a canvas
    loose->addComponent<RectTransform>();

    const auto c = screenCenterOf(*button);
    ASSERT_TRUE(c.has_value());
    // The centre, not the pivot corner: (100 + 200 / 2, 100 + 100 / 2).
    EXPECT_EQ(*c, Vec2(200, 150));
    EXPECT_FALSE(screenCenterOf(*offScreen));
    EXPECT_FALSE(screenCenterOf(*plain));
    EXPECT_FALSE(screenCenterOf(*loose));
    button->setActive(false);
    EXPECT_FALSE(screenCenterOf(*button));
    // Shown again first, so that the last check fails the lookup through the disabled canvas and
    // nothing else.
    button->setActive(true);
    canvas->getComponent<Canvas>()->setEnabled(false);
    EXPECT_FALSE(screenCenterOf(*button));
}

TEST_F(LayoutTest, FieldsAreReachableByNameForScripts) {
    GameObject* canvas = makeCanvas();
    Image* img = makeImage(canvas, "bar", {0, 0}, {100, 10});
    auto* txt = makeRect(canvas, "txt", {0, 0}, {100, 10})->addComponent<Text>();
    // Filled by reflect with named access to the live components: a set through the table shows up
    // in the member at once.
    engine::Fields imageFields, textFields;
    img->reflect(imageFields);
    txt->reflect(textFields);
    ASSERT_NE(imageFields.find("fillAmount"), nullptr);
    EXPECT_TRUE(imageFields.find("fillAmount")->set(0.5));
    EXPECT_FLOAT_EQ(img->fillAmount, 0.5f);
    EXPECT_TRUE(imageFields.find("type")->set("Filled"));
    EXPECT_EQ(img->type, ImageType::Filled);
    // An unknown enum name is refused and the old value stays, which the next line reads back by
    // name.
    EXPECT_FALSE(imageFields.find("type")->set("Wobbly"));
    EXPECT_EQ(imageFields.find("type")->get(), "Filled");
    EXPECT_TRUE(textFields.find("text")->set("LV.3"));
    EXPECT_EQ(txt->text, "LV.3");
    // An enum field takes a number as well as a name; 4 selects MiddleCenter.
    EXPECT_TRUE(textFields.find("alignment")->set(4));
    EXPECT_EQ(txt->alignment, TextAnchor::MiddleCenter);
    // Nothing here sets the colour, so this is the default, opaque white, handed to scripts as an
    // array of four numbers.
    EXPECT_EQ(textFields.find("color")->get(), engine::Json::array({1.0, 1.0, 1.0, 1.0}));
}

}  // namespace
}  // namespace uitest
