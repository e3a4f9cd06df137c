#pragma once
// Sizes every particle effect under its object: each frame they are switched to the
// local scaling mode and given the uniform local scale psScaleFloat, so a change
// reaches every effect, including ones added later, at the next frame.
// The names in this file are the game's own (see CONTRIBUTING.md): keep their spelling.

#include <vector>

#include "engine/core/Engine.h"

namespace engine {
class ParticleSystem;
}

class PSScale : public engine::Component {
public:
    float psScaleFloat = 0.5f;

    void Update() override;
    void reflect(engine::Fields& f) override { f.add("psScaleFloat", psScaleFloat); }

private:
    std::vector<engine::ParticleSystem*> m_effects;  // this frame's, kept to reuse its room
};
