/*
 * Collects the effects afresh on each update and overwrites their local scale, so a size set
 * elsewhere doesn't last.
 */
#include "game/match/PSScale.h"

#include "engine/render/ParticleSystem.h"

void PSScale::Update() {
    gameObject().getComponentsInChildren(m_effects, true);
    for (engine::ParticleSystem* ps : m_effects) {
        ps->scalingMode = engine::ParticleScalingMode::Local;
        ps->transform().setLocalScale(engine::Vec3(psScaleFloat));
    }
}
