/*
 * Runs a timed offer that ends in either a revive or the results panel. Start freezes the match
 * and connects both buttons and the reward event; Update then drives the countdown. The revive
 * button only asks for a video, so the panel stays until the reward event arrives. Both endings
 * hide the panel and set the time scale back to 1.
 */
#include "game/menus/reborn.h"

#include <fmt/format.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/match/Carinfo.h"
#include "game/match/PlayerC.h"
#include "game/menus/MatchPause.h"
#include "game/menus/MenuAds.h"
#include "game/progress/Playerinfo.h"

void reborn::Awake() {
    roster.join(this);
}

void reborn::Start() {
    engine::time().timeScale = 0.0f;
    if (auto* b = brebron.get()) b->onClick.add([this] { brebronfunc(); }, this);
    if (auto* b = cancel.get()) b->onClick.add([this] { cancelfunc(); }, this);
    subscribeRevive(this, [this] { RewardedVideoAdRewardedEvent(); });
    m_subscribed = true;
}

void reborn::Update() {
    // Counted in steps of 1/60 s of unscaled time, so the offer lasts as long at any
    // frame rate; a pause of the match (MatchPause) holds it as well.
    const int steps = m_steps.advance();
    // The steps are taken above even while paused, so those of a paused frame are dropped here
    // instead of being added later.
    if (MatchPause::paused()) return;
    idx += steps;
    time = countdownAt(idx);
    // At 40 steps a number, idx 0 to 39 shows 10 and idx 400 shows 0; idx 440 gives -1 and
    // declines the offer.
    if (time <= -1) {
        cancelfunc();
        return;
    }
    if (auto* t = text.get()) t->text = fmt::format("{}", time);
}

void reborn::brebronfunc() {
    showReviveVideo();
}

void reborn::cancelfunc() {
    if (engine::GameObject* results = gameover.get()) results->setActive(true);
    gameObject().setActive(false);
    engine::time().timeScale = 1.0f;
}

void reborn::RewardedVideoAdRewardedEvent() {
    Playerinfo::Instance().isreborn = false;
    gameObject().setActive(false);
    if (engine::GameObject* models = cardlist.get()) models->setActive(true);
    engine::time().timeScale = 1.0f;
    if (PlayerC* driver = playerC.get()) {
        driver->isdead = false;
        driver->startRoutine(openbox(cardlist));
    }
}

engine::Routine reborn::openbox(engine::Handle<engine::GameObject> models) {
    co_await engine::WaitForSeconds{kColliderDelay};
    // The handle is looked up only after the wait, since the models may be gone by then; without
    // them or their parent nothing is restored.
    engine::GameObject* m = models.get();
    engine::GameObject* car = m ? m->parent() : nullptr;
    if (!car) co_return;
    if (auto* box = car->getComponent<engine::BoxCollider>()) box->setEnabled(true);
    // The wreck was pinned in place; the revived car is pushed about again.
    if (auto* body = car->getComponent<engine::Rigidbody>()) body->isKinematic = false;
}

void reborn::OnEnable() {
    const PlayerC* driver = playerC.get();
    const Carinfo* car = driver ? driver->getComponent<Carinfo>() : nullptr;
    if (engine::ui::Text* t = causetext.get()) t->text = car ? car->wreck.text() : "";
}

// The flag lets this run twice without unsubscribing twice, as happens when OnDestroy calls it for
// a panel already hidden.
void reborn::OnDisable() {
    if (m_subscribed) unsubscribeRevive(this);
    m_subscribed = false;
}

void reborn::OnDestroy() {
    OnDisable();
    roster.leave(this);
    for (auto* b : {brebron.get(), cancel.get()})
        if (b) b->onClick.remove(this);
}

void reborn::reflect(engine::Fields& f) {
    f.add("brebron", brebron).add("cancel", cancel).add("gameover", gameover).add("text", text);
    f.add("cardlist", cardlist).add("playerC", playerC).add("time", time).add("idx", idx);
    f.add("causetext", causetext);
}
