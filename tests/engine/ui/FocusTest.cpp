// The keyboard focus ring: what the first key after the mouse does, where the focus
// goes when a panel opens and closes, and when its element is switched off or
// replaced.

#include "UiFixture.h"

namespace uitest {
namespace {

class FocusTest : public UiFixture {
protected:
    // A small menu: two buttons in a row at the top ("open" opens the panel), a big
    // one below; the panel covers the screen with two buttons and a cancel button.
    void SetUp() override {
        GameObject* canvas = makeCanvas();
        open = makeButton(canvas, "open", {100, 1500}, {300, 150}, openClicks);
        other = makeButton(canvas, "other", {600, 1500}, {300, 150}, otherClicks);
        big = makeButton(canvas, "big", {100, 400}, {800, 300}, bigClicks);
        // A free twin of "other" in its place, hidden until "other" makes way for it.
        twin = makeButton(canvas, "twin", {620, 1510}, {260, 130}, twinClicks);
        twin->gameObject().setActive(false);
        panel = &makeImage(canvas, "panel", {0, 0}, {1080, 1920}, {0, 0, 0, 0.7f})->gameObject();
        first = makeButton(panel, "first", {100, 1100}, {400, 200}, firstClicks);
        second = makeButton(panel, "second", {100, 700}, {400, 200}, secondClicks);
        close = makeButton(panel, "close", {800, 1600}, {150, 150}, closeClicks);
        close->cancel = true;
        close->onClick.add([this] { panel->setActive(false); });
        open->onClick.add([this] { panel->setActive(true); });
        panel->setActive(false);
        frame();
    }
    std::string focusName() const {
        UiBehaviour* f = ui->keyboardFocus();
        return f ? f->gameObject().name() : "none";
    }
    Vec2 centre(Button* b) { return *screenCenterOf(b->gameObject()); }

    GameObject* panel = nullptr;
    Button *open = nullptr, *other = nullptr, *big = nullptr, *twin = nullptr;
    Button *first = nullptr, *second = nullptr, *close = nullptr;
    int openClicks = 0, otherClicks = 0, bigClicks = 0, twinClicks = 0;
    int firstClicks = 0, secondClicks = 0, closeClicks = 0;
};

TEST_F(FocusTest, TheFirstKeyAfterAMouseMoveActsOnTheFocus) {
    key("Tab");
    ASSERT_EQ(focusName(), "open") << "with no focus yet, Tab places the ring first";
    key("Tab");
    ASSERT_EQ(focusName(), "other");
    input->pointerMove({20, 20});
    frame();
    EXPECT_FALSE(ui->focusRingShown());
    // Tab shows the ring and moves it in one press.
    key("Tab");
    EXPECT_TRUE(ui->focusRingDrawn());
    EXPECT_EQ(focusName(), "big");
    input->pointerMove({30, 30});
    frame();
    // Return presses what has the focus, at once.
    key("Return");
    EXPECT_EQ(bigClicks, 1);
    EXPECT_TRUE(ui->focusRingDrawn());
    input->pointerMove({40, 40});
    frame();
    key("Up");
    EXPECT_EQ(focusName(), "open");
}

TEST_F(FocusTest, WithNoFocusYetTheFirstReturnOnlyPlacesTheRing) {
    key("Return");
    EXPECT_EQ(focusName(), "big");
    EXPECT_EQ(bigClicks, 0);
    EXPECT_TRUE(ui->focusRingDrawn());
}

TEST_F(FocusTest, AClickGivesTheFocusAndTheNextReturnPressesIt) {
    tap(centre(other));
    EXPECT_EQ(otherClicks, 1);
    EXPECT_EQ(focusName(), "other");
    EXPECT_FALSE(ui->focusRingShown()) << "the mouse does not show the ring";
    key("Return");
    EXPECT_EQ(otherClicks, 2);
    // A button the ring may not visit does not take it from a click.
    big->navigable = false;
    tap(centre(big));
    EXPECT_EQ(focusName(), "other");
}

// However the panel closes, the focus comes back to the button that opened it, even
// after it moved about inside the panel.
TEST_F(FocusTest, ClosingAPanelGivesTheFocusBackToItsOpener) {
    struct Case {
        const char* how;
        bool openByMouse;
    };
    for (const Case c : {Case{"Escape", false}, Case{"Return on close", false},
                         Case{"mouse on close", false}, Case{"pad B", true}}) {
        SCOPED_TRACE(c.how);
        if (c.openByMouse) {
            tap(centre(open));
        } else {
            for (int i = 0; i < 5 && focusName() != "open"; ++i)
                key("Tab");
            key("Return");
        }
        ASSERT_TRUE(panel->activeSelf());
        key("Down");
        EXPECT_NE(focusName(), "open") << "the keys go into the panel";
        key("Down");
        const std::string how = c.how;
        if (how == "Escape") {
            key("Escape");
        } else if (how == "Return on close") {
            for (int i = 0; i < 5 && focusName() != "close"; ++i)
                key("Tab");
            key("Return");
        } else if (how == "mouse on close") {
            tap(centre(close));
            key("Down");  // the next key finds the opener again, and moves from it
            EXPECT_EQ(focusName(), "big");
            key("Up");
        } else {
            key(UiSystem::kPadB);
        }
        EXPECT_FALSE(panel->activeSelf());
        EXPECT_EQ(focusName(), "open");
        EXPECT_TRUE(ui->focusRingDrawn());
    }
    EXPECT_EQ(firstClicks + secondClicks, 0);
}

TEST_F(FocusTest, AButtonThatCanNoLongerBePressedKeepsTheFocus) {
    // Pressing "other" uses it up (a purchase the gold no longer covers).
    other->onClick.add([this] { other->interactable = false; });
    key("Tab");
    key("Tab");
    ASSERT_EQ(focusName(), "other");
    key("Return");
    EXPECT_EQ(otherClicks, 1);
    EXPECT_EQ(focusName(), "other");
    EXPECT_TRUE(ui->focusRingDrawn());
    key("Return");
    EXPECT_EQ(otherClicks, 1) << "a press on it does nothing";
    key("Tab");
    EXPECT_EQ(focusName(), "big") << "Tab goes on from where the ring is";
}

TEST_F(FocusTest, AButtonReplacedInItsPlaceHandsTheFocusOn) {
    // "other" makes way for a free twin in the same place, as a price button does for
    // its video button when the gold runs short.
    other->onClick.add([this] {
        other->gameObject().setActive(false);
        twin->gameObject().setActive(true);
    });
    key("Tab");
    key("Tab");
    ASSERT_EQ(focusName(), "other");
    key("Return");
    EXPECT_EQ(focusName(), "twin");
    EXPECT_TRUE(ui->focusRingDrawn());
    key("Return");
    EXPECT_EQ(twinClicks, 1);
}

// An element of a panel that closed hands nothing to whatever lies under its place
// (the panel had opened with nothing focused, so there is no one to return to).
TEST_F(FocusTest, AClosedPanelHandsItsFocusToNoStranger) {
    close->gameObject().getComponent<RectTransform>()->anchoredPosition = {650, 1520};
    panel->setActive(true);  // by the game, not by a button
    frame();
    for (int i = 0; i < 5 && focusName() != "close"; ++i)
        key("Tab");
    ASSERT_EQ(focusName(), "close");
    panel->setActive(false);
    frame();
    EXPECT_EQ(focusName(), "none") << "not \"other\", under the close button's place";
}

}  // namespace
}  // namespace uitest
