/*
 * Start goes through the player's car and the rivals, and `tag` makes the copies and ties each to
 * its car: the label to the car's Carinfo, the marker to the car object itself.
 */
#include "game/match/CarTags.h"

#include "game/SceneNames.h"
#include "game/match/Carinfo.h"
#include "game/match/Leveltxt.h"
#include "game/match/sign.h"

void CarTags::Start() {
    // The two lookups are independent: if one finds nothing, the other's cars are still tagged.
    if (engine::GameObject* player = engine::find(names::kPlayerCar, true)) tag(*player, false);
    if (engine::GameObject* rivals = engine::find(names::kRivals, true))
        for (const auto& car : rivals->children())
            tag(*car, true);
}

void CarTags::tag(engine::GameObject& car, bool rival) {
    auto* info = car.getComponent<Carinfo>();
    // This return comes before both copies are made, so a rival without stats gets no marker
    // either.
    if (!info) {
        engine::logWarning("match", "car '{}' has no Carinfo; it gets no label", car.path());
        return;
    }
    if (engine::GameObject* l =
            engine::instantiate(label, {0, 0, 0}, engine::kQuatIdentity, labels.get()))
        if (auto* txt = l->getComponent<Leveltxt>()) txt->carinfo = info;
    if (!rival) return;
    if (engine::GameObject* m =
            engine::instantiate(marker, {0, 0, 0}, engine::kQuatIdentity, markers.get()))
        if (auto* s = m->getComponent<sign>()) {
            s->target = &car;
            s->UI_RectTransform = m;
        }
}

void CarTags::reflect(engine::Fields& f) {
    f.add("label", label).add("marker", marker).add("labels", labels).add("markers", markers);
}
