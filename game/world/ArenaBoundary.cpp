#include "game/world/ArenaBoundary.h"

#include <algorithm>

void ArenaBoundary::Update() {
    for (const char* tag : {"Player", "car"}) {
        for (engine::GameObject* car : engine::findObjectsWithTag(tag)) {
            engine::Vec3 p = car->transform().position();
            const engine::Vec3 clamped{std::clamp(p.x, -halfSize, halfSize), p.y, std::clamp(p.z, -halfSize, halfSize)};
            if (clamped != p) car->transform().setPosition(clamped);
        }
    }
}
