#include "game/effects/FollowOnScreen.h"

#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "game/match/CanvasPoint.h"

void FollowOnScreen::LateUpdate() {
    engine::GameObject* o = target.get();
    engine::Camera* camera = engine::Camera::main();
    if (!o || !camera) return;
    const engine::Vec3 screen = camera->worldToScreenPoint(o->transform().position() + worldOffset);
    const bool inFront = screen.z > 0.0f;
    if (inFront) setScreenPosition(gameObject(), engine::Vec2(screen));
    // Behind the camera the point has no place on screen: the picture would stay where
    // it was last (at the canvas centre, for a rival not yet seen), round nothing.
    if (auto* picture = getComponent<engine::ui::Graphic>();
        picture && picture->enabled() != inFront)
        picture->setEnabled(inFront);
}
