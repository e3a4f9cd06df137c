#include "game/match/FirstMatchHint.h"

#include "game/SceneNames.h"
#include "game/match/Carinfo.h"
#include "game/progress/HintRecord.h"

namespace {
// Whether the hint has been shown: the desktop settings say so, or the note older
// copies of the game kept in the data folder does, which the settings then take over
// (written with them), so a returning player does not see the hint again.
bool seenBefore() {
    engine::Engine& e = engine::Engine::current();
    if (e.settings().firstMatchHintSeen) return true;
    if (!HintRecord::seen(HintRecord::kFirstMatch)) return false;
    e.settings().firstMatchHintSeen = true;
    e.settingsChanged();
    return true;
}
}  // namespace

void FirstMatchHint::Start() {
    if (seenBefore()) {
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
    // Kept with the desktop settings (a failed write of them is logged; the hint then
    // simply shows in the next run too).
    engine::Engine::current().settings().firstMatchHintSeen = true;
    engine::Engine::current().settingsChanged();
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
