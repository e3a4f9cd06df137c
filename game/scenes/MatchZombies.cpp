#include "game/scenes/MatchZombies.h"
#include "game/Palette.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/core/Language.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Animator.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/SceneNames.h"
#include "game/assets/CityArt.h"
#include "game/effects/Lifetime.h"
#include "game/effects/PopupRise.h"
#include "game/effects/UiSparks.h"
#include "game/effects/souleff.h"
#include "game/match/Gold.h"
#include "game/scenes/UiBuild.h"
#include "game/world/CreateZombie.h"
#include "game/world/Zombie.h"

using engine::GameObject;
using engine::SceneBuilder;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

namespace {

using palette::kGold;
constexpr Vec4 kOutline{0.12f, 0.06f, 0.0f, 0.95f};

GameObject* findRoot(SceneBuilder& b, std::string_view name) {
    for (const auto& root : b.roots())
        if (root->name() == name) return root.get();
    return nullptr;
}

// ---- the pool ------------------------------------------------------------------------

}  // namespace

GameObject* addZombieSpawner(SceneBuilder& b, int maxzombie, int poolSize) {
    GameObject* game = b.create(names::kZombieSpawner);
    game->addComponent<CreateZombie>()->maxzombie = maxzombie;

    // One mesh and one material for every zombie, so the pool draws as one batch.
    const engine::MeshPtr mesh = zombieMesh();
    const auto material = std::make_shared<engine::Material>(Vec4(1.0f), "Toon");
    for (int i = 0; i < poolSize; ++i) {
        GameObject* zombie = b.create("zombie", game);
        zombie->setTag(tags::kZombie);
        auto* trigger = zombie->addComponent<engine::BoxCollider>();
        trigger->isTrigger = true;
        trigger->size = {1.3f, 2.4f, 1.3f};
        trigger->center = {0.0f, 1.2f, 0.0f};
        auto* agent = zombie->addComponent<engine::NavMeshAgent>();
        agent->speed = Zombie::kWalkSpeed;
        agent->radius = 0.5f;
        agent->obstacleAvoidance = false;
        agent->setEnabled(false);  // on only while the zombie is out
        zombie->addComponent<Zombie>();
        GameObject* model = b.create("model", zombie);
        auto* r = model->addComponent<engine::MeshRenderer>(mesh, material);
        r->castShadow = true;
        r->shadowRadius = 0.8f;
        zombie->setActive(false);
    }
    return game;
}

namespace {

void addGoldCounter(SceneBuilder& b) {
    GameObject* canvas = findRoot(b, names::kCanvas);
    GameObject* bar = canvas ? canvas->findChild("goldbar") : nullptr;
    if (!bar) {
        engine::logWarning("zombies", "the match canvas has no \"goldbar\"; gold is not counted");
        return;
    }
    auto* gold = bar->addComponent<Gold>();
    if (GameObject* label = bar->findChild("goldtext"))
        gold->text = label->getComponent<engine::ui::Text>();
    if (GameObject* fill = canvas->findChild("expbar/value"))
        gold->imagevalue = fill->getComponent<engine::ui::Image>();
    // A quick pop of the counter at every paid kill.
    auto* anim = bar->addComponent<engine::Animator>();
    anim->addState("gold", 0.28f)
        .key("", engine::AnimatedProperty::LocalScale, 0.0f, {1.0f, 1.0f, 1.0f, 0})
        .key("", engine::AnimatedProperty::LocalScale, 0.08f, {1.16f, 1.16f, 1.0f, 0})
        .key("", engine::AnimatedProperty::LocalScale, 0.28f, {1.0f, 1.0f, 1.0f, 0});
    gold->animator = anim;
}

// ---- templates -----------------------------------------------------------------------

// A splat outline: a blob of `lobes` bumps of varying reach, with `seed` choosing
// the bumps, so each of the three decals has its own shape.
std::vector<Vec2> splatOutline(float radius, int lobes, float stretch, int seed) {
    std::vector<Vec2> out;
    constexpr int kPoints = 48;
    for (int i = 0; i < kPoints; ++i) {
        const float t = static_cast<float>(i) / kPoints * 2.0f * std::numbers::pi_v<float>;
        const float bump =
            std::sin(t * static_cast<float>(lobes) + static_cast<float>(seed)) * 0.22f +
            std::sin(t * static_cast<float>(lobes * 2 + 1) + static_cast<float>(seed) * 2.3f) *
                0.1f;
        const float r = radius * (1.0f + bump);
        out.emplace_back(std::cos(t) * r * stretch, std::sin(t) * r);
    }
    return out;
}

struct Drop {
    Vec2 at;
    float radius;
};

engine::MeshPtr bloodMesh(float radius, int lobes, float stretch, int seed,
                          const std::vector<Drop>& drops) {
    engine::MeshBuilder m;
    // Lie the outline flat on the road, a hair above it: only its top, a camera from
    // above never sees the edges of a decal this thin.
    constexpr float kTop = 0.05f;
    const engine::Mat4 flat =
        glm::rotate(glm::translate(engine::Mat4(1.0f), Vec3(0.0f, kTop, 0.0f)),
                    -std::numbers::pi_v<float> / 2.0f, Vec3(1.0f, 0.0f, 0.0f));
    m.setTransform(flat).polygon(splatOutline(radius, lobes, stretch, seed));
    // The drops round it: ten-sided discs.
    constexpr int kDropSides = 10;
    for (const Drop& d : drops) {
        std::vector<Vec2> disc;
        for (int i = 0; i < kDropSides; ++i) {
            const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kDropSides;
            disc.emplace_back(d.at.x + d.radius * std::sin(a), -d.at.y - d.radius * std::cos(a));
        }
        m.polygon(disc);
    }
    return m.build("blood");
}

GameObject* bloodstain(SceneBuilder& b, const char* name, const engine::MeshPtr& mesh, float yaw) {
    GameObject* root = b.create(name);
    GameObject* decal = b.create("decal", root);
    decal->transform().setLocalEulerAngles({0.0f, yaw, 0.0f});
    decal->addComponent<engine::MeshRenderer>(
        mesh, std::make_shared<engine::Material>(Vec4(0.62f, 0.02f, 0.03f, 0.92f),
                                                 "Particles/Alpha Blended"));
    // Holds, then soaks away just before the zombie's timer removes it.
    auto* anim = decal->addComponent<engine::Animator>();
    anim->addState("fade", Zombie::kBloodSeconds)
        .key("", engine::AnimatedProperty::LocalScale, 0.0f, {0.4f, 1.0f, 0.4f, 0})
        .key("", engine::AnimatedProperty::LocalScale, 0.12f, {1.0f, 1.0f, 1.0f, 0})
        .key("", engine::AnimatedProperty::MaterialColor, 0.0f, {0.62f, 0.02f, 0.03f, 0.92f})
        .key("", engine::AnimatedProperty::MaterialColor, Zombie::kBloodSeconds * 0.6f,
             {0.55f, 0.02f, 0.03f, 0.9f})
        .key("", engine::AnimatedProperty::MaterialColor, Zombie::kBloodSeconds,
             {0.4f, 0.01f, 0.02f, 0.0f});
    anim->defaultState = "fade";
    root->addComponent<Lifetime>()->seconds = Zombie::kBloodSeconds;
    return root;
}

GameObject* bloodstain18(SceneBuilder& b) {
    static const engine::MeshPtr mesh = bloodMesh(
        1.3f, 7, 1.0f, 1, {{{1.9f, 0.4f}, 0.25f}, {{-1.6f, 1.1f}, 0.18f}, {{0.3f, -2.0f}, 0.22f}});
    return bloodstain(b, "SA_Prop_Bloodstain_18", mesh, 0.0f);
}

GameObject* bloodstain19(SceneBuilder& b) {
    // A smear, as if dragged under the wheels.
    static const engine::MeshPtr mesh = bloodMesh(0.9f, 5, 1.9f, 4,
                                                  {{{2.6f, 0.2f}, 0.3f},
                                                   {{3.3f, -0.3f}, 0.18f},
                                                   {{-2.4f, 0.5f}, 0.2f},
                                                   {{0.4f, 1.3f}, 0.14f}});
    return bloodstain(b, "SA_Prop_Bloodstain_19", mesh, 35.0f);
}

GameObject* bloodstain20(SceneBuilder& b) {
    static const engine::MeshPtr mesh = bloodMesh(1.1f, 9, 1.1f, 7,
                                                  {{{1.7f, 1.2f}, 0.2f},
                                                   {{-1.8f, -0.9f}, 0.26f},
                                                   {{-0.6f, 1.9f}, 0.16f},
                                                   {{1.2f, -1.7f}, 0.19f}});
    return bloodstain(b, "SA_Prop_Bloodstain_20", mesh, -60.0f);
}

// The soul of a run-over zombie: a pale glowing skull that flies from the canvas
// point where it died to the gold counter.
GameObject* soul(SceneBuilder& b) {
    // Drawn above the kill point, clear of the gold popup that rises from it.
    GameObject* root = uibuild::rect(b, nullptr, "soul", {0.5f, 0.5f}, {0, 0}, {84, 84});
    uibuild::image(uibuild::rect(b, root, "halo", {0.5f, 0.5f}, {0, 70}, {96, 96}), "ring",
                   {0.55f, 0.92f, 1.0f, 1.0f});
    uibuild::image(uibuild::rect(b, root, "skull", {0.5f, 0.5f}, {0, 70}, {60, 60}), "icon_skull",
                   {0.82f, 1.0f, 1.0f, 1.0f});
    // Sparkles trail it for the first 0.4 s. The soul layer's world unit is 1 / 0.0052
    // canvas units, so these sizes and speeds are a few canvas units times 0.0052.
    auto* sparks = root->addComponent<engine::ParticleSystem>();
    sparks->looping = true;
    sparks->duration = 1.0f;
    sparks->rateOverTime = 50.0f;
    sparks->maxParticles = 24;
    sparks->startLifetime = {0.3f, 0.6f};
    sparks->startSpeed = {0.15f, 0.5f};
    sparks->startSize = {0.08f, 0.15f};
    sparks->startColor = {0.7f, 0.97f, 1.0f, 0.9f};
    sparks->shapeRadius = 0.15f;
    sparks->sizeOverLifetime = {1.0f, 0.3f};
    root->addComponent<UiSparks>();
    // Flies off to the gold counter (souleff); gone once it is there.
    root->addComponent<souleff>();
    root->addComponent<Lifetime>()->seconds = souleff::kFlightSeconds;
    return root;
}

// "+ 3" with a coin, floating up from the run-over zombie. Gold removes it.
GameObject* goldText(SceneBuilder& b) {
    GameObject* root = uibuild::rect(b, nullptr, "goldtxt", {0.5f, 0.5f}, {0, 0}, {300, 100});
    uibuild::image(uibuild::rect(b, root, "coin", {0.5f, 0.5f}, {-85, 0}, {64, 64}), "icon_coin",
                   kGold);
    auto* t = uibuild::text(uibuild::rect(b, root, "gold", {0.5f, 0.5f}, {40, 0}, {200, 100}),
                            "+ 0", 64, kGold, engine::ui::TextAnchor::MiddleLeft);
    t->effectColor = kOutline;
    auto* rise = root->addComponent<PopupRise>();
    rise->seconds = 1.1f;
    rise->rise = 150.0f;
    return root;
}

// "KILL10" every tenth zombie, above the gold popup; it removes itself.
GameObject* killText(SceneBuilder& b) {
    GameObject* root = uibuild::rect(b, nullptr, "killnumtxt", {0.5f, 0.5f}, {0, 0}, {640, 160});
    uibuild::image(uibuild::rect(b, root, "skull", {0.5f, 0.5f}, {-210, 120}, {86, 86}),
                   "icon_skull", {1.0f, 0.95f, 0.9f, 1.0f});
    auto* t = uibuild::text(uibuild::rect(b, root, "killnum", {0.5f, 0.5f}, {40, 120}, {440, 150}),
                            engine::tr("KILL"), 100, {1.0f, 0.28f, 0.18f, 1.0f});
    t->effectColor = {0.15f, 0.0f, 0.0f, 0.95f};
    auto* rise = root->addComponent<PopupRise>();
    rise->seconds = 1.5f;
    rise->rise = 120.0f;
    rise->popScale = 1.6f;
    root->addComponent<Lifetime>()->seconds = 1.5f;
    return root;
}

}  // namespace

void addMatchZombies(SceneBuilder& b, const ArenaLayout& layout) {
    addZombieSpawner(b, ZombieSettings::kMaxZombie, ZombieSettings::poolSize(layout));
    addGoldCounter(b);
}

void registerZombieTemplates() {
    engine::SceneRegistry::registerTemplate("soul", soul);
    engine::SceneRegistry::registerTemplate("SA_Prop_Bloodstain_18", bloodstain18);
    engine::SceneRegistry::registerTemplate("SA_Prop_Bloodstain_19", bloodstain19);
    engine::SceneRegistry::registerTemplate("SA_Prop_Bloodstain_20", bloodstain20);
    engine::SceneRegistry::registerTemplate("goldtxt", goldText);
    engine::SceneRegistry::registerTemplate("killnumtxt", killText);
}
