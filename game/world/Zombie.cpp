/*
 * Walks a zombie forward until it is left too far behind the player's car or a car touches it.
 * Either way it hides itself and raises the dead event, which lets a spawner reuse the object, so
 * nothing here destroys it. A hit also leaves a blood stain and carries an amount for the car; a
 * hit by the player adds to the kill count and shows a soul on the canvas.
 */
#include "game/world/Zombie.h"

#include <cmath>

#include "engine/core/Saturate.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/sdk/Haptics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiQueries.h"
#include "game/SceneNames.h"
#include "game/match/Carinfo.h"
#include "game/progress/Playerinfo.h"

namespace {
// Both the tag and the name must match, so another object that shares only one of them does not
// count as a car.
bool isCar(const engine::GameObject& o) {
    return (o.compareTag(tags::kPlayer) || o.compareTag(tags::kCar)) &&
           (o.name() == names::kRival || o.name() == names::kPlayerCar);
}
}  // namespace

void Zombie::Awake() {
    player = engine::find(names::kPlayerCar);
    if (engine::GameObject* layer = engine::find(names::kSoulCanvas, true))
        soulcanvas = layer->getComponent<engine::ui::Canvas>();
    soulprb = engine::loadTemplate("soul");
    bloodslist = {engine::loadTemplate("SA_Prop_Bloodstain_18"),
                  engine::loadTemplate("SA_Prop_Bloodstain_19"),
                  engine::loadTemplate("SA_Prop_Bloodstain_20")};
    m_model = gameObject().findChild("model");
    // Only the look: the sway must not line up across the pool.
    m_swayPhase = static_cast<float>(gameObject().siblingIndex()) * 0.37f;
}

void Zombie::Update() {
    engine::GameObject* car = player.get();
    if (!car) return;
    const float dt = engine::time().deltaTime;
    transform().translate({0.0f, 0.0f, kWalkSpeed * dt});

    // A shambling sway of the model child; the collider stays on the walking root.
    if (engine::GameObject* model = m_model.get()) {
        m_swayPhase += dt;
        // The height uses the size of the sway and the roll its sign, so the model bobs twice per
        // roll cycle: sway -1 gives a height of 0.08 and a roll of -7 degrees, sway 0 gives
        // neither.
        const float sway = std::sin(m_swayPhase * 7.0f);
        // Leaning 4 degrees forward, rolling with the sway: the same turn as Euler
        // angles (4, 0, sway * 7), built from its two parts (the pool does this a lot).
        static const engine::Quat kLean = glm::angleAxis(glm::radians(4.0f), engine::kVecRight);
        model->transform().setLocalPositionAndRotation(
            {0.0f, std::abs(sway) * 0.08f, 0.0f},
            kLean * glm::angleAxis(glm::radians(sway * 7.0f), engine::kVecForward));
    }

    if (glm::distance(transform().position(), car->transform().position()) > kLeaveDistance) {
        gameObject().setActive(false);
        // Raised once the zombie is hidden, since the pool holds hidden zombies. No car and an
        // amount of 0 mark a zombie that walked out of range.
        dead.raise(nullptr, 0, &gameObject());
    }
}

int Zombie::killAmount(int earning, int roll) {
    // The fraction is cut off after the sum: earning 150 with roll 2 gives 3.5, so 3. Earning 0
    // leaves just the roll.
    const float amount = static_cast<float>(earning) * 0.01f + static_cast<float>(roll);
    return engine::truncToInt(amount);
}

void Zombie::OnTriggerEnter(engine::Collider& other) {
    // Two cars can reach the same zombie in one physics step: the first one has it.
    if (!gameObject().activeInHierarchy()) return;
    engine::GameObject& o = other.gameObject();
    if (!isCar(o)) return;

    const engine::Vec3 at = transform().position();
    // The upper bound is excluded, so k is 0, 1 or 2 and fits the three stains loaded in Awake.
    const int k = engine::random().range(0, 3);
    if (engine::GameObject* blood =
            engine::instantiate(bloodslist[static_cast<std::size_t>(k)], at))
        engine::destroy(blood, kBloodSeconds);

    if (o.compareTag(tags::kPlayer)) {
        Playerinfo& info = Playerinfo::Instance();
        info.killzombies = engine::addSaturated(info.killzombies, 1);
        if (info.shake) engine::Haptics::impact(engine::HapticImpact::Light);
        showSoul();
        if (auto* stats = o.getComponent<Carinfo>()) stats->playzombiessound();
    }

    // Hidden before the event goes out, which is also what makes the check at the top turn away a
    // second car in the same step.
    gameObject().setActive(false);
    // The roll is 1, 2 or 3. Playerinfo's earning is used whichever car made the hit.
    const int amount = killAmount(Playerinfo::Instance().earning, engine::random().range(1, 4));
    dead.raise(&o, amount, &gameObject());
    // The agent stays off while the zombie is pooled and the spawner turns it on after placing it.
    // This runs after the listeners, so one that let the zombie out again during the event would
    // have its agent switched off here.
    if (auto* agent = getComponent<engine::NavMeshAgent>()) agent->setEnabled(false);
}

void Zombie::showSoul() {
    engine::ui::Canvas* canvas = soulcanvas.get();
    if (!canvas) return;
    engine::GameObject* soul = engine::instantiate(soulprb, {0.0f, 0.0f, 0.0f});
    if (!soul) return;
    soul->setParent(&canvas->gameObject(), false);
    engine::Camera* camera = engine::Camera::main();
    auto* rect = canvas->getComponent<engine::ui::RectTransform>();
    if (camera && rect) {
        const engine::Vec3 screen = camera->worldToScreenPoint(transform().position());
        // A point behind the camera has no meaningful place on the screen. In that case, or when
        // the conversion gives no result, the soul is shown without being moved to the zombie.
        if (screen.z > 0.0f) {
            if (const auto hit =
                    engine::ui::screenPointToLocalPointInRectangle(*rect, engine::Vec2(screen)))
                soul->transform().setLocalPosition({hit->local.x, hit->local.y, 0.0f});
        }
    }
    soul->transform().setLocalScale({1.0f, 1.0f, 1.0f});
}

void Zombie::reflect(engine::Fields& f) {
    f.add("bloodslist", bloodslist)
        .add("soulprb", soulprb)
        .add("soulcanvas", soulcanvas)
        .add("player", player);
}
