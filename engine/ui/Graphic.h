#pragma once
// What Image and Text share: a colour (with alpha) and whether the element catches
// the pointer. A Graphic draws inside its object's RectTransform; without one it
// draws nothing.

#include "engine/core/Math.h"
#include "engine/ui/UiBehaviour.h"

namespace engine::ui {

class RectTransform;

class Graphic : public UiBehaviour {
public:
    Vec4 color{1.0f};
    // Catches presses; the topmost raycast target under the pointer takes a press, and
    // a button or input field on it (or on an ancestor) handles it.
    bool raycastTarget = true;

    // The state tint a Button multiplies in (normal, pressed, disabled); set by the
    // UI each frame, not saved.
    Vec4 stateTint{1.0f};

    RectTransform* rectTransform() const;
    // color times the state tint.
    Vec4 drawColor() const { return color * stateTint; }

    void reflect(Fields& f) override;
};

}  // namespace engine::ui
