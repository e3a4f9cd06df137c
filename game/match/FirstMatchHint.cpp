#include "game/match/FirstMatchHint.h"

#include "game/SceneNames.h"
#include "game/match/Carinfo.h"
#include "game/progress/HintRecord.h"

void FirstMatchHint::Start() {
    if (HintRecord::seen(HintRecord::kFirstMatch)) {
        gameObject().setActive(false);
        return;
    }
    // Pickups are collected, not killed: their event does not count.
    auto kill = [this](engine::GameObject* go, int, engine::GameObject*) {
        if (go && go->compareTag(tags::kPlayer)) done();
    };
    deaths::zombie.add(kill, this);
    deaths::building.add(kill, this);
    Carinfo::dead.add(kill, this);
    m_subscribed = true;
}

void FirstMatchHint::Update() {
    shown += engine::time().deltaTime;
    if (shown >= seconds) done();
}

void FirstMatchHint::done() {
    unsubscribe();
    // A failed write is logged; the hint then simply shows in the next match too.
    (void)HintRecord::markSeen(HintRecord::kFirstMatch);
    gameObject().setActive(false);
}

void FirstMatchHint::unsubscribe() {
    if (!m_subscribed) return;
    deaths::zombie.remove(this);
    deaths::building.remove(this);
    Carinfo::dead.remove(this);
    m_subscribed = false;
}

void FirstMatchHint::OnDisable() {
    unsubscribe();
}

void FirstMatchHint::OnDestroy() {
    unsubscribe();
}

void FirstMatchHint::reflect(engine::Fields& f) {
    f.add("seconds", seconds).add("shown", shown);
}
