#include "game/effects/FollowOnScreen.h"

#include "engine/render/Camera.h"
#include "game/match/CanvasPoint.h"

void FollowOnScreen::LateUpdate() {
    engine::GameObject* o = target.get();
    engine::Camera* camera = engine::Camera::main();
    if (!o || !camera) return;
    const engine::Vec3 screen = camera->worldToScreenPoint(o->transform().position() + worldOffset);
    if (screen.z > 0.0f) setScreenPosition(gameObject(), engine::Vec2(screen));
}
