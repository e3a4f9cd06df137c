/*
 * Turns car hits into damage, a temporary health bar and finally a collapse. OnCollisionEnter
 * drives it: it lowers hp, then either hands over to collapse or throws the car back and makes the
 * bar. While hpimage is set, Update keeps the bar over the building on screen and FixedUpdate
 * counts the steps until it goes; otherwise both do nothing. Start has to run before the first
 * hit, since it sets maxhp and loads the templates that the bar and the dust come from.
 */
#include "game/world/build.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Saturate.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/sdk/Haptics.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiQueries.h"
#include "game/SceneNames.h"
#include "game/match/Carinfo.h"
#include "game/match/PlayerC.h"
#include "game/progress/Playerinfo.h"
#include "game/world/CarAi.h"
#include "game/world/CreateZombie.h"

using engine::Vec2;
using engine::Vec3;

void build::Awake() {
    roster.join(this);
}

void build::OnDestroy() {
    roster.leave(this);
}

void build::Start() {
    maxhp = hp;
    if (engine::GameObject* spawner = engine::find(names::kZombieSpawner, true))
        createZombie = spawner->getComponent<CreateZombie>();
    buildeffprb = engine::loadTemplate("buildeff");
    hpprb = engine::loadTemplate("hp");
    rigidbody = getComponent<engine::Rigidbody>();
}

void build::OnCollisionEnter(const engine::Collision& collision) {
    if (!enabled() || hp <= 0) return;  // collapsing: no further hits
    engine::GameObject* car = collision.gameObject;
    if (!car || !(car->compareTag(tags::kPlayer) || car->compareTag(tags::kCar))) return;
    const auto* info = car->getComponent<Carinfo>();
    if (!info) return;
    const Playerinfo& record = Playerinfo::Instance();
    const bool player = car->compareTag(tags::kPlayer);

    // The player's earning level adds a percent a level, in 32-bit float, factor first.
    const int damage =
        player ? engine::truncToInt((1.0f + 0.01f * static_cast<float>(record.earning)) *
                                    static_cast<float>(info->atk))
               : info->atk;
    // The damage above is truncated, not rounded: atk 25 at earning level 50 gives 1.5 × 25 =
    // 37.5, so 37 points. It is widened to 64 bits before the sign flips, because the lowest int
    // has no positive counterpart.
    hp = engine::addSaturated(hp, -static_cast<std::int64_t>(damage));
    // Points from the car to the building, so the negative forces below drive the car away from
    // it.
    const Vec3 d = transform().position() - car->transform().position();

    if (player) {
        if (record.shake) engine::Haptics::impact(engine::HapticImpact::Medium);
        if (record.music)
            if (auto* sound = car->getComponent<engine::AudioSource>()) sound->play();
    }
    if (hp <= 0) {
        collapse(*car);
        return;
    }

    const float len = glm::length(d);
    // Two centres on the same spot give no direction, and dividing by a zero length would hand NaN
    // to the physics; the push is then zero.
    const Vec3 away = len > 1e-6f ? d / len : Vec3(0.0f);
    auto* body = car->getComponent<engine::Rigidbody>();
    if (car->name() == names::kPlayerCar) {
        if (body) body->addForce(-1000.0f * away);
        if (auto* driver = car->getComponent<PlayerC>()) driver->canmovefunc();
    } else {
        if (body) body->addForce(-1500.0f * away);
        if (auto* ai = car->getComponent<CarAi>()) ai->cantmove();
    }

    // A hit while a bar is up changes only its fill and does not restart the count: hit again 400
    // steps after the bar was made, it still goes at step 500. The next hit after that makes a new
    // one.
    if (!hpimage) {
        engine::GameObject* layer = engine::find(paths::kHpList, true);
        engine::GameObject* bar = engine::instantiate(hpprb, Vec3(0.0f));
        if (bar && layer) bar->setParent(layer, false);
        hpimage = bar;
        time = 0;
        value = bar ? bar->findChild("value") : nullptr;
        showHealth();
    }
    // With hp 75 of maxhp 100 the fill is scaled to 0.75 of its width.
    if (engine::GameObject* fill = value.get())
        fill->transform().setLocalScale(
            {static_cast<float>(hp) / static_cast<float>(maxhp), 1.0f, 1.0f});
}

void build::collapse(engine::GameObject& by) {
    Playerinfo& record = Playerinfo::Instance();
    if (by.compareTag(tags::kPlayer))
        record.killbuilds = engine::addSaturated(record.killbuilds, 1);
    const Vec3 at = transform().position();
    // An empty zombie pool skips zombies; the collapse goes on regardless.
    if (CreateZombie* spawner = createZombie.get()) spawner->createbuildzombie(at);

    for (auto* box : gameObject().getComponents<engine::BoxCollider>())
        box->setEnabled(false);
    setEnabled(false);
    // The bar hangs under the hp layer, not under the building, so destroying the children and the
    // building would leave it on screen.
    if (engine::GameObject* bar = hpimage.get()) engine::destroy(bar);
    hpimage = nullptr;
    for (const auto& child : gameObject().children())
        engine::destroy(child.get());

    engine::instantiate(buildeffprb, {at.x, 0.0f, at.z});
    // A kinematic body ignores forces, so the flag has to go before the push. That push is up to
    // 1000 either way on x and z and 2500 to 3500 upwards; the spin is a random vector no longer
    // than 3.
    if (engine::Rigidbody* body = rigidbody.get()) {
        body->isKinematic = false;
        engine::Random& rng = engine::random();
        const float a = rng.range(-1000.0f, 1000.0f);
        const float b = rng.range(2500.0f, 3500.0f);
        const float c = rng.range(-1000.0f, 1000.0f);
        body->addForce({a, b, c});
        body->angularVelocity = rng.insideUnitSphere() * 3.0f;
    }
    engine::destroy(&gameObject(), 4.0f);
}

void build::showHealth() {
    engine::GameObject* bar = hpimage.get();
    engine::Camera* camera = engine::Camera::main();
    engine::ui::RectTransform* canvasRect = m_canvas.get();
    if (!canvasRect || !canvasRect->gameObject().activeInHierarchy()) {
        engine::GameObject* canvas = engine::find(names::kCanvas);
        m_canvas = canvas ? canvas->getComponent<engine::ui::RectTransform>() : nullptr;
        canvasRect = m_canvas.get();
    }
    // With one of these missing the bar keeps its last place, and Update tries again next frame.
    if (!bar || !camera || !canvasRect) return;
    auto* barRect = bar->getComponent<engine::ui::RectTransform>();
    if (!canvasRect || !barRect) return;
    const Vec3 screen = camera->worldToScreenPoint(transform().position());
    if (const auto local =
            engine::ui::screenPointToLocalPointInRectangle(*canvasRect, Vec2(screen)))
        barRect->anchoredPosition = local->local;
}

void build::Update() {
    if (hpimage) showHealth();
}

void build::FixedUpdate() {
    if (!hpimage) return;
    if (++time >= kBarSteps) {
        time = 0;
        engine::destroy(hpimage.get());
        hpimage = nullptr;
        value = nullptr;
    }
}

// createZombie, rigidbody and the cached canvas are left out: Start and showHealth look them up.
void build::reflect(engine::Fields& f) {
    f.add("hp", hp)
        .add("maxhp", maxhp)
        .add("hpimage", hpimage)
        .add("hpprb", hpprb)
        .add("time", time);
    f.add("value", value).add("buildeffprb", buildeffprb);
}
