#pragma once
// Short hands for scene builders that make particle effects.

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"

namespace effectbuild {

// A one-off burst of `count` particles at the effect's start (speed, size and
// lifetime are random between x and y). With playOnAwake off the effect waits for
// play() (an effect parked until its moment).
engine::ParticleSystem* burst(engine::GameObject* o, int count, engine::Vec2 speed,
                              engine::Vec2 size, engine::Vec2 life, engine::Vec4 color,
                              bool playOnAwake = true);

}  // namespace effectbuild
