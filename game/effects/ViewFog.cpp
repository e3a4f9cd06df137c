/*
 * Each frame sets the shared fog range from this object's distance to the target: at 40 units the
 * defaults give 65 to 215.
 */
#include "game/effects/ViewFog.h"

#include "engine/render/RenderSettings.h"

void ViewFog::LateUpdate() {
    engine::GameObject* car = target.get();
    if (!car) return;
    const float distance = glm::distance(transform().position(), car->transform().position());
    engine::RenderSettings& settings = engine::RenderSettings::current();
    settings.fogStart = distance + clearBeyond;
    settings.fogEnd = settings.fogStart + depth;
}
