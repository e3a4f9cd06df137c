/*
 * Builds three short-lived effects of the match as small object trees and registers each builder
 * under the name that spawning code looks it up by. Two are world effects made of particles and a
 * sound, one of them with an animated mesh; the third is a line of UI text. The explosion and the
 * text carry their own Lifetime, while the level-up sparkle has none and loops until something
 * else removes it.
 */
#include "game/scenes/MatchTemplates.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Language.h"
#include "engine/core/Scenes.h"
#include "engine/render/Animator.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/effects/Lifetime.h"
#include "game/effects/PlayIfMusic.h"
#include "game/effects/PopupRise.h"
#include "game/match/PSScale.h"
#include "game/scenes/EffectBuild.h"
#include "game/scenes/UiBuild.h"

using engine::GameObject;
using engine::SceneBuilder;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

namespace {

GameObject* explosion(SceneBuilder& b) {
    GameObject* root = b.create("baozha");
    auto* fire = effectbuild::burst(root, 70, {6.0f, 15.0f}, {1.4f, 3.2f}, {0.45f, 0.9f},
                                    {1.0f, 0.62f, 0.15f, 1.0f});
    fire->shapeRadius = 1.0f;
    fire->gravityModifier = 0.3f;
    fire->colorOverLifetimeEnd = {0.6f, 0.1f, 0.05f, 0.0f};
    GameObject* smoke = b.create("smoke", root);
    auto* s = effectbuild::burst(smoke, 30, {2.0f, 5.0f}, {2.5f, 4.5f}, {1.0f, 1.8f},
                                 {0.25f, 0.22f, 0.22f, 0.85f});
    s->coneAngle = 60.0f;
    s->sizeOverLifetime = {0.8f, 2.0f};
    // Negative gravity makes the smoke drift upward, while the fire above, at 0.3, arcs back down.
    s->gravityModifier = -0.08f;

    // A bright fireball that swells and fades.
    GameObject* ball = b.create("fireball", root);
    engine::MeshBuilder mesh;
    mesh.sphere(1.0f, 8, 12);
    // The animator below rewrites this material's colour, so the ball gets one of its own, and the
    // shader must be a transparent one for the alpha fade to show.
    ball->addComponent<engine::MeshRenderer>(
        mesh.build("fireball"),
        std::make_shared<engine::Material>(Vec4(1.0f, 0.75f, 0.25f, 0.9f),
                                           "Legacy Shaders/Transparent/Diffuse"));
    auto* anim = ball->addComponent<engine::Animator>();
    // The empty path addresses the ball itself. Scale jumps from 0.5 to 4.5 in the first 0.25 s,
    // then creeps to 5.5 by 0.6 s as alpha falls from 0.95 to 0, so the ball is invisible at its
    // largest.
    anim->addState("boom", 0.6f)
        .key("", engine::AnimatedProperty::LocalScale, 0.0f, {0.5f, 0.5f, 0.5f, 0})
        .key("", engine::AnimatedProperty::LocalScale, 0.25f, {4.5f, 4.5f, 4.5f, 0})
        .key("", engine::AnimatedProperty::LocalScale, 0.6f, {5.5f, 5.5f, 5.5f, 0})
        .key("", engine::AnimatedProperty::MaterialColor, 0.0f, {1.0f, 0.9f, 0.5f, 0.95f})
        .key("", engine::AnimatedProperty::MaterialColor, 0.6f, {0.9f, 0.3f, 0.1f, 0.0f});
    anim->defaultState = "boom";

    auto* sound = root->addComponent<engine::AudioSource>();
    sound->setClip("explosion");
    root->addComponent<PlayIfMusic>();
    // Must outlast the 0.6 s fireball as well as the smoke and the sound, since removing the root
    // takes them all with it.
    root->addComponent<Lifetime>()->seconds = 2.5f;
    return root;
}

GameObject* levelUpBurst(SceneBuilder& b) {
    GameObject* root = b.create("levelup");
    root->addComponent<PSScale>();
    GameObject* ring = b.create("sparkles", root);
    auto* ps = ring->addComponent<engine::ParticleSystem>();
    ps->looping = true;
    ps->duration = 1.0f;
    ps->rateOverTime = 70.0f;
    // With the steady rate, the first second emits 40 + 70 = 110 sparkles, 40 of them at once.
    ps->bursts = {{0.0f, 40}};
    ps->startLifetime = {0.6f, 1.1f};
    ps->startSpeed = {2.5f, 5.0f};
    ps->startSize = {0.3f, 0.6f};
    ps->startColor = {1.0f, 0.86f, 0.3f, 1.0f};
    ps->shapeRadius = 1.6f;
    ps->coneAngle = 25.0f;
    ps->colorOverLifetimeEnd = {1.0f, 1.0f, 0.8f, 0.0f};
    auto* sound = root->addComponent<engine::AudioSource>();
    sound->setClip("levelup");
    root->addComponent<PlayIfMusic>();
    return root;
}

GameObject* levelUpText(SceneBuilder& b) {
    GameObject* root = uibuild::rect(b, nullptr, "leveluptxt", {0.5f, 0.5f}, {0, 0}, {700, 160});
    uibuild::text(root, engine::tr("LEVEL UP!"), 96, {1.0f, 0.88f, 0.2f, 1.0f});
    // Keep equal to the Lifetime below: a shorter life would cut the rise off midway.
    root->addComponent<PopupRise>()->seconds = 1.2f;
    root->addComponent<Lifetime>()->seconds = 1.2f;
    return root;
}

}  // namespace

void registerMatchTemplates() {
    engine::SceneRegistry::registerTemplate("baozha", explosion);
    engine::SceneRegistry::registerTemplate("levelup", levelUpBurst);
    engine::SceneRegistry::registerTemplate("leveluptxt", levelUpText);
}
