/*
 * Sets up a one-off particle burst on an object and returns the system, so that callers can adjust
 * its shape, gravity and fading.
 */
#include "game/scenes/EffectBuild.h"

namespace effectbuild {

engine::ParticleSystem* burst(engine::GameObject* o, int count, engine::Vec2 speed,
                              engine::Vec2 size, engine::Vec2 life, engine::Vec4 color,
                              bool playOnAwake) {
    auto* ps = o->addComponent<engine::ParticleSystem>();
    ps->playOnAwake = playOnAwake;
    ps->looping = false;
    ps->duration = 0.3f;
    ps->rateOverTime = 0.0f;
    ps->bursts = {{0.0f, count}};
    ps->startSpeed = speed;
    ps->startSize = size;
    ps->startLifetime = life;
    ps->startColor = color;
    // Twice the burst, so 60 particles get a cap of 120 and the cap never trims them.
    ps->maxParticles = count * 2;
    return ps;
}

}  // namespace effectbuild
