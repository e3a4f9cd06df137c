#include "game/scenes/MatchRivals.h"

#include <fmt/format.h>

#include "engine/audio/AudioSource.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/SceneNames.h"
#include "game/assets/CarModels.h"
#include "game/effects/Lifetime.h"
#include "game/effects/PopupRise.h"
#include "game/match/Carinfo.h"
#include "game/match/PSScale.h"
#include "game/scenes/EffectsBuild.h"
#include "game/scenes/UiBuild.h"
#include "game/world/CarAi.h"

using engine::GameObject;
using engine::SceneBuilder;
using engine::Vec3;
using engine::Vec4;

namespace {

// Street crossings the rivals start on: away from the player's spawn crossings (the
// outer ring at +-100 and the middle lines), so nobody starts in contact.
constexpr Vec3 kRivalStarts[RivalSettings::kCount] = {
    {-50, 0, -50}, {50, 0, -50}, {-50, 0, 50}, {50, 0, 50}, {0, 0, 150}, {-150, 0, 0}, {150, 0, 0},
};

// A red "!" badge that pops up, rises and removes itself.
GameObject* warningPopup(SceneBuilder& b) {
    GameObject* root = uibuild::rect(b, nullptr, "warningprb", {0.5f, 0.5f}, {0, 0}, {200, 200});
    uibuild::image(root, "circle", {0.92f, 0.16f, 0.14f, 0.95f});
    uibuild::text(uibuild::rect(b, root, "mark", {0.5f, 0.5f}, {0, 4}, {180, 180}), "!", 150,
                  {1, 1, 1, 1});
    auto* rise = root->addComponent<PopupRise>();
    rise->seconds = 0.9f;
    rise->rise = 90.0f;
    root->addComponent<Lifetime>()->seconds = 0.9f;
    return root;
}

// Exhaust smoke at the back of a rival: rivals are always on the move, so it runs
// from the start.
void addExhaust(GameObject* o) {
    auto* smoke = o->addComponent<engine::ParticleSystem>();
    smoke->looping = true;
    smoke->playOnAwake = true;
    smoke->duration = 1.0f;
    smoke->rateOverTime = 22.0f;
    smoke->startLifetime = {0.5f, 0.9f};
    smoke->startSpeed = {0.6f, 1.6f};
    smoke->startSize = {0.6f, 1.1f};
    smoke->startColor = {0.8f, 0.8f, 0.82f, 0.65f};
    smoke->coneAngle = 35.0f;
    smoke->sizeOverLifetime = {0.6f, 2.2f};
    smoke->gravityModifier = -0.05f;
    o->addComponent<PSScale>();
}

GameObject* addRival(SceneBuilder& b, GameObject* parent, Vec3 at) {
    GameObject* car = b.create(names::kRival, parent);
    car->setTag(tags::kCar);
    car->transform().setLocalPosition(at);
    // Facing the arena's centre, so the first turn is short.
    car->transform().lookAt(Vec3(0.0f));
    auto* box = car->addComponent<engine::BoxCollider>();
    // A hair above the road: a rival is carried by its agent, never by the ground.
    box->size = {2.2f, 1.5f, 4.4f};
    box->center = {0, 0.85f, 0};
    car->addComponent<engine::Rigidbody>()->isKinematic = true;
    car->addComponent<Carinfo>();
    auto* agent = car->addComponent<engine::NavMeshAgent>();
    agent->acceleration = RivalSettings::kAcceleration;
    agent->angularSpeed = RivalSettings::kAngularSpeed;
    agent->radius = RivalSettings::kAgentRadius;

    // Every model starts hidden; the rival shows one of them as it wakes.
    GameObject* models = b.create(names::kRivalModels, car);
    for (int i = 0; i < RivalSettings::kSkinCount; ++i) {
        const int skin = RivalSettings::kFirstSkin + i;
        GameObject* model = b.create(fmt::format("car{}", skin), models);
        auto* r = model->addComponent<engine::MeshRenderer>(
            carMesh(skin), std::make_shared<engine::Material>(Vec4(1.0f), "Toon"));
        r->castShadow = true;
        r->shadowRadius = 2.6f;
        model->setActive(false);
    }
    GameObject* left = b.create("left", car);
    left->transform().setLocalPosition({-0.8f, 0.25f, -2.1f});
    addExhaust(left);
    GameObject* right = b.create("right", car);
    right->transform().setLocalPosition({0.8f, 0.25f, -2.1f});
    addExhaust(right);

    car->addComponent<CarAi>();
    addExperienceRing(b, car);
    return car;
}

}  // namespace

void registerRivalTemplates() {
    engine::SceneRegistry::registerTemplate("warningprb", warningPopup);
}

void addRivals(SceneBuilder& b, GameObject* playerCar) {
    // The player's car: the warning and the bump sound of the collision rule.
    if (auto* info = playerCar ? playerCar->getComponent<Carinfo>() : nullptr) {
        info->warningprb = engine::loadTemplate("warningprb");
        info->audioSource = playerCar->getComponent<engine::AudioSource>();
    }
    GameObject* all = b.create(names::kRivals);
    for (const Vec3& at : kRivalStarts)
        addRival(b, all, at);
}
