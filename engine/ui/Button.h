#pragma once
// A pressable element. A click is a press and a release both on the button, with the
// button shown and interactable at both moments; listeners of onClick then run in
// the UI's pointer pass at the start of the frame.
//
// The target graphic (the object's own Image unless set) is tinted normalColor,
// pressedColor while the pointer holds it, or disabledColor when not interactable;
// a held button also shrinks to pressedScale, children included, as feedback. A
// button that is not interactable ignores presses (and still hides what is behind it).

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

class Button : public UiBehaviour {
public:
    UiKind uiKind() const override { return UiKind::Button; }

    Event<> onClick;
    bool interactable = true;
    Handle<Graphic> targetGraphic;
    Vec4 normalColor{1.0f};
    Vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Vec4 disabledColor{0.62f, 0.62f, 0.62f, 0.55f};
    float pressedScale = 0.94f;
    // Keyboard and gamepad: a navigable button can take the focus ring; Escape or the
    // pad's B presses the topmost shown cancel button (a panel's close or back
    // button), as a click would.
    bool navigable = true;
    bool cancel = false;
    // A stepper (a slider, a choice of a few values) takes Left and Right itself while
    // it has the focus ring: the arrow keys, the pad's d-pad and its stick sideways
    // raise onStep(-1 or +1) instead of moving the ring; Up and Down move it as usual.
    bool stepper = false;
    Event<int> onStep;

    // Shown as pressed: held down by the pointer, which is still over it.
    bool isPressed() const { return m_pressed; }
    // The tint the target graphic gets in the current state.
    Vec4 stateColor() const;

    void Awake() override;
    void OnDisable() override;
    void reflect(Fields& f) override;

private:
    friend class UiSystem;
    bool m_pressed = false;
};

}  // namespace engine::ui
