/*
 * Finds the placement component on its own object at each call, and exposes the colour and raycast
 * flag as fields.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

RectTransform* Graphic::rectTransform() const {
    return getComponent<RectTransform>();
}

void Graphic::reflect(Fields& f) {
    f.add("color", color);
    f.add("raycastTarget", raycastTarget);
}

}  // namespace engine::ui
