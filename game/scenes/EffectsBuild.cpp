#include "game/scenes/EffectsBuild.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/effects/FollowOnScreen.h"
#include "game/effects/Loadingsign.h"
#include "game/effects/aperture.h"
#include "game/scenes/UiBuild.h"

using engine::GameObject;

namespace {

engine::ui::Image* radialRing(GameObject* o, engine::Vec4 color) {
    engine::ui::Image* ring = uibuild::image(o, "ring", color);
    ring->type = engine::ui::ImageType::Filled;
    ring->fillMethod = engine::ui::FillMethod::Radial360;
    ring->fillOrigin = 2;  // from the top, clockwise
    return ring;
}

}  // namespace

GameObject* addExperienceRing(engine::SceneBuilder& b, GameObject* car) {
    // Its own canvas under the HUD: the ring is part of the world, not of the HUD.
    GameObject* root = b.create("aperture", car);
    root->addComponent<engine::ui::Canvas>()->sortOrder = -1;
    root->addComponent<engine::ui::RectTransform>()->stretchToParent();
    // Round the car on the road, squashed as the tilted camera sees the ground: a dim
    // track, and over it the ring aperture fills (its child "Image").
    auto follow = [&](const char* name) {
        GameObject* o = uibuild::rect(b, root, name, {0.5f, 0.5f}, {0, 0}, {230, 230});
        o->transform().setLocalScale({1.0f, 0.8f, 1.0f});
        o->addComponent<FollowOnScreen>()->target = car;
        return o;
    };
    uibuild::image(follow("track"), "ring", {0.05f, 0.08f, 0.2f, 0.35f});
    radialRing(follow("Image"), {0.35f, 0.85f, 1.0f, 0.9f})->fillAmount = 0.0f;
    root->addComponent<aperture>();
    return root;
}

GameObject* addLoadingsign(engine::SceneBuilder& b, GameObject* videoButton) {
    GameObject* sign =
        uibuild::rect(b, videoButton, "Loadingsign", {1.0f, 1.0f}, {-14, -14}, {64, 64});
    engine::ui::Image* spinner = radialRing(sign, {1.0f, 1.0f, 1.0f, 1.0f});
    spinner->fillAmount = 0.75f;  // a broken ring reads as "loading" while it turns
    auto* l = sign->addComponent<Loadingsign>();
    l->button = videoButton->getComponent<engine::ui::Button>();
    // Held until the sign's first physics step has seen a video ready.
    if (auto* b2 = videoButton->getComponent<engine::ui::Button>()) b2->interactable = false;
    return sign;
}
