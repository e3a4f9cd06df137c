/*
 * Start() gathers the cars and Update() clamps x and z to halfSize either side of the centre,
 * leaving the height alone.
 */
#include "game/world/ArenaBoundary.h"

#include <algorithm>

#include "game/SceneNames.h"

void ArenaBoundary::Start() {
    engine::world().forEachObject([this](engine::GameObject& o) {
        if (o.compareTag(tags::kPlayer) || o.compareTag(tags::kCar)) m_cars.emplace_back(&o);
    });
}

void ArenaBoundary::Update() {
    for (const auto& handle : m_cars) {
        engine::GameObject* car = handle.get();
        if (!car || !car->activeInHierarchy()) continue;
        const engine::Vec3 p = car->transform().position();
        const engine::Vec3 clamped{std::clamp(p.x, -halfSize, halfSize), p.y,
                                   std::clamp(p.z, -halfSize, halfSize)};
        // Only a car past the line is moved: x = 152 becomes 150 while z stays.
        if (clamped != p) car->transform().setPosition(clamped);
    }
}
