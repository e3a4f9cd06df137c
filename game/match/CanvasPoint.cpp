/*
 * Turns screen points into a UI parent's local space and places elements there. placeOnCanvas
 * projects the world point through the main camera and makes all its checks before it touches the
 * popup, so a false return leaves the popup as it was. Only then does it change the parent and
 * pass the screen point to setScreenPosition.
 */
#include "game/match/CanvasPoint.h"

#include "engine/core/ReferenceScreen.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiQueries.h"
#include "game/SceneNames.h"

using engine::Vec2;
using engine::Vec3;

namespace {
// The matrix from the screen to a UI parent's own space, laid out now.
const engine::Mat4& screenToParent(engine::GameObject& element) {
    engine::GameObject* parent = element.parent();
    if (parent) {
        if (auto* rect = parent->getComponent<engine::ui::RectTransform>()) {
            // Without this the matrix could come from an earlier layout and the element would land
            // off the point.
            rect->refresh();
            return rect->screenToLocal();
        }
    }
    // Inverted once, on the first call that needs it, then reused.
    static const engine::Mat4 fromScreen = glm::inverse(engine::ui::canvasFrame().toScreen);
    return fromScreen;
}
}  // namespace

void setScreenPosition(engine::GameObject& uiElement, Vec2 screenPoint) {
    const engine::Vec4 local = screenToParent(uiElement) * engine::Vec4(screenPoint, 0.0f, 1.0f);
    const Vec3 old = uiElement.transform().localPosition();
    // z is kept because a screen point says nothing about the element's depth.
    uiElement.transform().setLocalPosition({local.x, local.y, old.z});
}

bool placeOnCanvas(engine::GameObject& popup, Vec3 worldPoint) {
    engine::Camera* camera = engine::Camera::main();
    engine::GameObject* canvas = engine::find(names::kCanvas);
    engine::GameObject* layer = engine::find(paths::kPopups, true);
    if (!camera || !canvas || !layer) return false;
    const Vec3 screen = camera->worldToScreenPoint(worldPoint);
    if (screen.z <= 0.0f) return false;  // behind the camera
    auto* canvasRect = canvas->getComponent<engine::ui::RectTransform>();
    // A canvas with no rect is checked against the reference screen instead, its edges counting as
    // inside.
    if (canvasRect) {
        const auto hit = engine::ui::screenPointToLocalPointInRectangle(*canvasRect, Vec2(screen));
        if (!hit || !hit->inside) return false;
    } else if (screen.x < 0.0f || screen.y < 0.0f || screen.x > engine::kReferenceWidth ||
               screen.y > engine::kReferenceHeight) {
        return false;
    }
    // The parent must change first: setScreenPosition converts into the space of whatever parent
    // the popup has then.
    popup.setParent(layer, false);
    setScreenPosition(popup, Vec2(screen));
    return true;
}
