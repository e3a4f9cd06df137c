/*
 * Locates UI elements on the reference screen and types text into input fields from code. The
 * rectangle queries refresh the element before reading its transform, and give nothing if that
 * fails.
 */
#include "engine/ui/UiQueries.h"

#include <cmath>

#include "engine/input/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

std::optional<RectPoint> screenPointToLocalPointInRectangle(RectTransform& rect, Vec2 screenPoint) {
    if (!rect.refresh()) return std::nullopt;
    const Mat4& m = rect.localToScreen();
    // Only the x-y part matters on an overlay canvas; a flat element has no inverse.
    const float det = m[0][0] * m[1][1] - m[1][0] * m[0][1];
    // An element scaled to 0 on one axis has determinant 0 and ends here. A point outside the
    // rectangle still gets a result, with the flag false.
    if (std::abs(det) < 1e-8f) return std::nullopt;
    const Vec2 local(rect.screenToLocal() * Vec4(screenPoint, 0.0f, 1.0f));
    return RectPoint{local, rect.rect().contains(local)};
}

std::optional<Vec2> screenCenter(RectTransform& rect) {
    if (!rect.refresh()) return std::nullopt;
    return rect.screenCenter();
}

std::optional<Vec2> screenCenterOf(GameObject& object) {
    RectTransform* rect = object.getComponent<RectTransform>();
    if (!rect || !object.activeInHierarchy()) return std::nullopt;
    const std::optional<Vec2> c = screenCenter(*rect);
    // Only the centre counts, edges included: an element partly on screen gives nothing if its
    // centre is outside.
    if (!c || c->x < 0.0f || c->y < 0.0f || c->x > kReferenceWidth || c->y > kReferenceHeight)
        return std::nullopt;
    return c;
}

bool typeInto(GameObject& inputFieldObject, std::string_view utf8) {
    InputField* field = inputFieldObject.getComponent<InputField>();
    if (!field || !field->isActiveAndEnabled() || !field->interactable) return false;
    field->activate();
    // Activation may not take, so focus is checked before any text goes in.
    if (!field->isFocused()) return false;
    field->insertTyped(utf8);
    field->deactivate();
    return true;
}

}  // namespace engine::ui
