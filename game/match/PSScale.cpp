#include "game/match/PSScale.h"

#include "engine/render/ParticleSystem.h"

void PSScale::Update() {
    for (engine::ParticleSystem* ps :
         gameObject().getComponentsInChildren<engine::ParticleSystem>(true)) {
        ps->scalingMode = engine::ParticleScalingMode::Local;
        ps->transform().setLocalScale(engine::Vec3(psScaleFloat));
    }
}
