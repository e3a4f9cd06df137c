/*
 * Times, places and resolves a blast that takes whatever it touches out of the match. Start draws
 * the delay and launches showbang, which waits, moves the object near the player's car and
 * switches its animator on. The trigger callback then sorts what it meets by tag, and a hit on the
 * player starts gameovershow. That routine runs on this object, so the object has to outlive its
 * one-second wait.
 */
#include "game/world/bigbang.h"

#include "engine/physics/BoxCollider.h"
#include "engine/render/Animator.h"
#include "game/SceneNames.h"
#include "game/match/Carinfo.h"
#include "game/match/PlayerC.h"
#include "game/progress/Playerinfo.h"

void bigbang::Start() {
    time = engine::random().range(20, 70);
    anim = getComponent<engine::Animator>();
    startRoutine(showbang());
}

engine::Routine bigbang::showbang() {
    co_await engine::WaitForSeconds{static_cast<float>(time)};
    // The bounds in this order give -39 to 40 on each axis.
    const int a = engine::random().range(40, -40);
    const int b = engine::random().range(40, -40);
    // Each axis has its own draw, so the spot lies in a square around the car: offsets of 40 and
    // 40 put it about 57 units away. Without a car the blast plays where it already stands.
    if (engine::GameObject* car = player.get()) {
        const engine::Vec3 p = car->transform().position();
        transform().setPosition({p.x + static_cast<float>(a), p.y, p.z + static_cast<float>(b)});
    }
    if (engine::Animator* a2 = anim.get()) a2->setEnabled(true);
}

void bigbang::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& o = other.gameObject();
    if (o.compareTag(tags::kCar) || o.compareTag(tags::kBuilding) || o.compareTag(tags::kZombie)) {
        o.setActive(false);
        return;
    }
    if (!o.compareTag(tags::kPlayer)) return;
    if (auto* info = o.getComponent<Carinfo>()) info->wreck = Wreck::explosion();
    if (auto* driver = o.getComponent<PlayerC>()) driver->isdead = true;
    if (auto* box = o.getComponent<engine::BoxCollider>()) box->setEnabled(false);
    if (engine::GameObject* models = o.findChild(names::kPlayerModels)) models->setActive(false);
    startRoutine(gameovershow());
}

engine::Routine bigbang::gameovershow() {
    co_await engine::WaitForSeconds{1.0f};
    // Chosen after the wait, so isreborn counts as it stands when the panel opens, not at the
    // moment of the hit.
    engine::GameObject* panel =
        Playerinfo::Instance().isreborn ? rebronview.get() : gameoverview.get();
    if (panel) panel->setActive(true);
}

bool bigbang::handleMessage(std::string_view message) {
    if (message != "des") return false;
    des();
    return true;
}

void bigbang::des() {
    engine::destroy(&gameObject());
}

void bigbang::reflect(engine::Fields& f) {
    f.add("gameoverview", gameoverview)
        .add("rebronview", rebronview)
        .add("player", player)
        .add("time", time);
    f.add("anim", anim);
}
