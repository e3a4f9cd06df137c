#pragma once
// Draws the particles of the ParticleSystem on its own object as small round UI
// pictures, for effects that live on a canvas (the soul's sparkles). The system
// still simulates in world space (through the canvas's placement), so the sparkles
// stay where they were emitted as the effect moves on; the cameras leave them alone.
//
// The pictures are a pool of children made when the component wakes; a system with
// more live particles than the pool shows the oldest ones.

#include <vector>

#include "engine/core/Engine.h"

namespace engine {
class ParticleSystem;
namespace ui {
class Image;
class RectTransform;
}  // namespace ui
}  // namespace engine

class UiSparks : public engine::Component {
public:
    int poolSize = 24;

    void Awake() override;
    void LateUpdate() override;
    void reflect(engine::Fields& f) override { f.add("poolSize", poolSize); }

private:
    // A pooled picture and its rect, both kept from Awake: the pool is placed every frame.
    struct Spark {
        engine::Handle<engine::ui::Image> image;
        engine::Handle<engine::ui::RectTransform> rect;
    };
    engine::Handle<engine::ParticleSystem> m_system;
    std::vector<Spark> m_pool;
    std::size_t m_lit = 0;  // the pool's first m_lit pictures showed a particle last frame
};
