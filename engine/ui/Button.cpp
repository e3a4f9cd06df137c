/*
 * Holds the state side of a button: which graphic it tints, which colour its state calls for, and
 * what is undone when it is disabled.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

namespace engine::ui {

void Button::Awake() {
    if (!targetGraphic)
        if (Graphic* g = getComponent<Image>()) targetGraphic = g;
}

void Button::OnDisable() {
    // A press does not outlive the disabling, and the graphic's tint returns to white, so no
    // pressed or disabled colour stays on it.
    m_pressed = false;
    if (Graphic* g = targetGraphic.get()) g->stateTint = Vec4(1.0f);
}

Vec4 Button::stateColor() const {
    if (!interactable) return disabledColor;
    return m_pressed ? pressedColor : normalColor;
}

void Button::reflect(Fields& f) {
    f.add("interactable", interactable);
    f.add("targetGraphic", targetGraphic);
    f.add("normalColor", normalColor);
    f.add("pressedColor", pressedColor);
    f.add("disabledColor", disabledColor);
    f.add("pressedScale", pressedScale);
    f.add("navigable", navigable);
    f.add("cancel", cancel);
    f.add("stepper", stepper);
    f.addReadOnly("pressed", "bool", [this] { return Json(m_pressed); });
}

}  // namespace engine::ui
