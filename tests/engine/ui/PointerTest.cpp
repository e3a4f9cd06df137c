// Pointer presses: the topmost raycast target wins, hidden and non-interactable
// buttons ignore presses, a click is a press and a release on the same button, and
// the game's joystick is told when the UI owns the press.

#include "UiFixture.h"

namespace uitest {
namespace {

class PointerTest : public UiFixture {
protected:
    // Two buttons overlapping in x 300..400; "front" is the later sibling, so on top.
    void SetUp() override {
        canvas = makeCanvas();
        back = makeButton(canvas, "back", {100, 100}, {300, 200}, backClicks);
        front = makeButton(canvas, "front", {300, 100}, {300, 200}, frontClicks);
        frame();
    }
    GameObject* canvas = nullptr;
    Button* back = nullptr;
    Button* front = nullptr;
    int backClicks = 0, frontClicks = 0;
    static constexpr Vec2 kOverlap{350, 200}, kBackOnly{150, 200}, kFrontOnly{550, 200},
        kNothing{900, 1500};
};

TEST_F(PointerTest, TheTopmostTargetTakesThePress) {
    tap(kOverlap);
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(backClicks, 0);
    tap(kBackOnly);
    EXPECT_EQ(backClicks, 1);
    EXPECT_EQ(ui->raycast(kOverlap), &front->gameObject());
    EXPECT_EQ(ui->raycast(kNothing), nullptr);
}

TEST_F(PointerTest, CanvasSortOrderDecidesWhichCanvasIsOnTop) {
    // A later canvas with a lower sort order is underneath the first one.
    GameObject* under = makeCanvas("under", -1);
    int coverClicks = 0;
    makeButton(under, "cover", {0, 0}, {1080, 1920}, coverClicks);
    tap(kOverlap);
    EXPECT_EQ(frontClicks, 1);
    tap(kNothing);
    EXPECT_EQ(coverClicks, 1);
    under->getComponent<Canvas>()->sortOrder = 5;
    tap(kOverlap);
    EXPECT_EQ(coverClicks, 2);
    EXPECT_EQ(frontClicks, 1);
}

TEST_F(PointerTest, HiddenAndNonInteractableButtonsIgnorePresses) {
    front->gameObject().setActive(false);
    tap(kOverlap);
    EXPECT_EQ(backClicks, 1) << "a hidden button is not there at all";

    front->gameObject().setActive(true);
    front->interactable = false;
    tap(kOverlap);
    tap(kFrontOnly);
    EXPECT_EQ(frontClicks, 0);
    EXPECT_EQ(backClicks, 1) << "a disabled button still covers what is behind it";

    // A button whose component is switched off does not click either.
    front->interactable = true;
    front->setEnabled(false);
    tap(kFrontOnly);
    EXPECT_EQ(frontClicks, 0);

    // Nor does a button whose image does not catch the pointer: the press falls through.
    front->setEnabled(true);
    front->getComponent<Image>()->raycastTarget = false;
    tap(kOverlap);
    EXPECT_EQ(frontClicks, 0);
    EXPECT_EQ(backClicks, 2);
}

TEST_F(PointerTest, AClickNeedsPressAndReleaseOnTheSameButton) {
    press(kFrontOnly);
    input->pointerMove(kBackOnly);
    frame();
    release(kBackOnly);
    EXPECT_EQ(frontClicks + backClicks, 0) << "dragged from one button to another";

    press(kNothing);
    release(kFrontOnly);
    EXPECT_EQ(frontClicks, 0) << "pressed elsewhere, released on the button";

    press(kFrontOnly);
    input->pointerMove(kNothing);
    frame();
    input->pointerMove(kFrontOnly);
    frame();
    release(kFrontOnly);
    EXPECT_EQ(frontClicks, 1) << "left and came back before releasing";

    // A button switched off while held does not click when released.
    press(kFrontOnly);
    front->interactable = false;
    release(kFrontOnly);
    EXPECT_EQ(frontClicks, 1);

    // A tap that starts and ends between two frames still clicks.
    front->interactable = true;
    input->pointerDown(kFrontOnly);
    input->pointerUp(kFrontOnly);
    frame();
    EXPECT_EQ(frontClicks, 2);
}

TEST_F(PointerTest, LabelsOnAButtonPassThePressToIt) {
    auto* label = makeRect(&front->gameObject(), "label", {0, 0}, {300, 200})->addComponent<Text>();
    label->text = "PLAY";
    tap(kFrontOnly);
    EXPECT_EQ(frontClicks, 1);
}

TEST_F(PointerTest, TheJoystickIsToldOnlyAboutPressesThatStartOnInteractableElements) {
    press(kFrontOnly);
    EXPECT_TRUE(input->pointerOverUi());
    input->pointerMove(kNothing);  // dragging away keeps the press the UI's
    frame();
    EXPECT_TRUE(input->pointerOverUi());
    release(kNothing);
    EXPECT_TRUE(input->pointerOverUi()) << "the frame the press ends in still belongs to the UI";
    frame();
    EXPECT_FALSE(input->pointerOverUi());

    press(kNothing);
    EXPECT_FALSE(input->pointerOverUi());
    input->pointerMove(kFrontOnly);  // a drag from the joystick over a button stays the joystick's
    frame();
    EXPECT_FALSE(input->pointerOverUi());
    release(kFrontOnly);

    front->interactable = false;
    press(kFrontOnly);
    EXPECT_FALSE(input->pointerOverUi());
    release(kFrontOnly);
}

TEST_F(PointerTest, ButtonsTintTheirImageByState) {
    Image* image = front->getComponent<Image>();
    frame();
    EXPECT_EQ(image->stateTint, front->normalColor);
    press(kFrontOnly);
    EXPECT_TRUE(front->isPressed());
    ui->rebuildDrawList();
    EXPECT_EQ(image->stateTint, front->pressedColor);
    input->pointerMove(kNothing);
    frame();
    EXPECT_FALSE(front->isPressed()) << "pressed look only while the pointer is on it";
    release(kNothing);
    front->interactable = false;
    frame();
    EXPECT_EQ(image->stateTint, front->disabledColor);
}

TEST_F(PointerTest, AHeldButtonShrinksAboutItsPivot) {
    // Only the front button draws, so the draw list's bounds are its own.
    back->gameObject().setActive(false);
    const auto bounds = [&] {
        UiRect r{Vec2(1e9f), Vec2(-1e9f)};
        for (const auto& v : ui->drawList().vertices) {
            r.min = glm::min(r.min, v.position);
            r.max = glm::max(r.max, v.position);
        }
        return r;
    };
    frame();
    const UiRect normal = bounds();
    EXPECT_NEAR(normal.size().x, 300.0f, 0.01f);
    press(kFrontOnly);
    const UiRect held = bounds();
    EXPECT_NEAR(held.size().x, 300.0f * front->pressedScale, 0.01f);
    EXPECT_NEAR(held.min.x, 300.0f, 0.01f) << "the pivot (bottom-left corner) stays put";
    release(kFrontOnly);
    EXPECT_NEAR(bounds().size().x, 300.0f, 0.01f);
}

TEST_F(PointerTest, ScriptedClicksGoThroughTheSamePointerPath) {
    const auto c = screenCenterOf(front->gameObject());
    ASSERT_TRUE(c.has_value());
    tap(*c);
    EXPECT_EQ(frontClicks, 1);
}

}  // namespace
}  // namespace uitest
