/*
 * Keeps the crown on the car with the most experience. The list of cars is built once at the
 * start; after that every frame picks the leader afresh from the cars' current experience and
 * reparents the crown only when the leader has changed.
 */
#include "game/match/Champion.h"

#include "game/SceneNames.h"
#include "game/match/Carinfo.h"

void Champion::Start() {
    carinfolist.clear();
    if (engine::GameObject* player = engine::find(names::kPlayerCar, true))
        carinfolist.emplace_back(player->getComponent<Carinfo>());
    if (engine::GameObject* rivals = engine::find(names::kRivals, true))
        for (const auto& car : rivals->children())
            carinfolist.emplace_back(car->getComponent<Carinfo>());
}

std::size_t Champion::leader() const {
    std::size_t best = 0;
    int most = 0;
    // With experience 0, 40 and 40 the strict comparison settles on index 1. A handle that no
    // longer resolves is passed over, and index 0 stands when nobody is above 0.
    for (std::size_t i = 0; i < carinfolist.size(); ++i)
        if (const Carinfo* info = carinfolist[i].get(); info && info->exp > most) {
            most = info->exp;
            best = i;
        }
    return best;
}

void Champion::Update() {
    if (carinfolist.empty()) return;
    Carinfo* info = carinfolist[leader()].get();
    if (!info) return;  // the car is gone for good
    engine::GameObject* crown = marker ? marker.get() : &gameObject();
    engine::GameObject* car = &info->gameObject();
    if (crown->parent() != car) crown->setParent(car, false);
    crown->transform().setLocalPosition(kAboveCar);
}

void Champion::reflect(engine::Fields& f) {
    f.add("marker", marker);
    f.addReadOnly("leader", "int", [this] { return engine::Json(static_cast<int>(leader())); });
}
