/*
 * Each physics step turns the sign and copies the broker's `loadsucc` into the button's
 * `interactable` and, inverted, into the image's alpha; Start looks the broker up once.
 */
#include "game/effects/Loadingsign.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/ads/RewardedVideoAdScene.h"

void Loadingsign::Start() {
    RewardedVideoAdScene = ::RewardedVideoAdScene::current();
}

void Loadingsign::FixedUpdate() {
    // A turn of -5 degrees about world +z is 5 about (0, 0, -1).
    transform().rotate({0.0f, 0.0f, -kTurnPerStep}, engine::Space::World);
    const ::RewardedVideoAdScene* broker = RewardedVideoAdScene.get();
    // With no broker the answer is "not ready": the sign stays opaque and the button off.
    const bool ready = broker && broker->loadsucc;
    if (engine::ui::Button* b = button.get()) b->interactable = ready;
    if (auto* image = getComponent<engine::ui::Image>()) image->color.a = ready ? 0.0f : 1.0f;
}

void Loadingsign::reflect(engine::Fields& f) {
    f.add("RewardedVideoAdScene", RewardedVideoAdScene).add("button", button);
}
