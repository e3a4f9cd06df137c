/*
 * Builds two objects in code and registers their builder functions by name with the scene
 * registry. The health bar is a dark panel with a red fill as its child. The collapse effect
 * layers two one-off bursts, slow dust and faster debris, and adds a sound and a Lifetime on the
 * root.
 */
#include "game/scenes/BuildingTemplates.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Scenes.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/effects/Lifetime.h"
#include "game/effects/PlayIfMusic.h"
#include "game/scenes/EffectBuild.h"
#include "game/scenes/UiBuild.h"

using engine::GameObject;
using engine::SceneBuilder;
using engine::Vec4;

namespace {

GameObject* healthBar(SceneBuilder& b) {
    // Placed at the building's foot; the pivot below the bar floats it above that point.
    GameObject* root = uibuild::rect(b, nullptr, "hp", {0.5f, 0.5f}, {0, 0}, {240, 40});
    // At 40 px high, the pivot lies 3.5 * 40 = 140 px under the bar's bottom edge, so the bar
    // spans 140 to 180 px above its point.
    root->getComponent<engine::ui::RectTransform>()->pivot = {0.5f, -3.5f};
    uibuild::image(root, "panel_flat", {0.06f, 0.07f, 0.12f, 0.85f});
    GameObject* fill = uibuild::rect(b, root, "value", {0, 0.5f}, {5, 0}, {230, 28});
    // Pivoting on the left edge keeps that edge 5 px inside the panel when the width changes.
    fill->getComponent<engine::ui::RectTransform>()->pivot = {0, 0.5f};
    uibuild::image(fill, "panel_flat", {0.95f, 0.3f, 0.25f, 1.0f});
    return root;
}

GameObject* collapseEffect(SceneBuilder& b) {
    GameObject* root = b.create("buildeff");
    auto* dust = effectbuild::burst(root, 60, {4.0f, 12.0f}, {4.0f, 8.0f}, {1.2f, 2.2f},
                                    {0.78f, 0.72f, 0.64f, 0.85f});
    dust->shapeRadius = 8.0f;
    dust->coneAngle = 80.0f;
    dust->sizeOverLifetime = {0.7f, 2.0f};
    dust->gravityModifier = -0.02f;
    GameObject* debris = b.create("debris", root);
    auto* chunks = effectbuild::burst(debris, 40, {8.0f, 18.0f}, {0.6f, 1.4f}, {0.8f, 1.4f},
                                      {0.55f, 0.5f, 0.48f, 1.0f});
    chunks->shapeRadius = 5.0f;
    chunks->coneAngle = 50.0f;
    chunks->gravityModifier = 1.5f;
    chunks->colorOverLifetimeEnd = {1, 1, 1, 0.6f};
    root->addComponent<engine::AudioSource>()->setClip("crunch");
    root->addComponent<PlayIfMusic>();
    // Longer than the longest particle life, the dust's 2.2 s, so no particle is cut short.
    root->addComponent<Lifetime>()->seconds = 3.0f;
    return root;
}

}  // namespace

void registerBuildingTemplates() {
    engine::SceneRegistry::registerTemplate("hp", healthBar);
    engine::SceneRegistry::registerTemplate("buildeff", collapseEffect);
}
