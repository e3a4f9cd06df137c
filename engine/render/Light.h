#pragma once
// The sun: one directional light shining along its object's forward axis. With none
// in the scene, RenderSettings' fallback light is used.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Light : public Component {
public:
    Vec3 color{1.0f, 0.97f, 0.9f};
    float intensity = 1.0f;

    // World direction the light travels in (unit length).
    Vec3 direction() const;
    // The first shown light of the current world, or nullptr.
    static Light* main();

    void OnEnable() override;
    void OnDisable() override;
    void reflect(Fields& f) override;
};

}  // namespace engine
