#pragma once
// Scene-wide look: ambient light, the distance tint, blob shadows. Scenes set these
// when they are built; the values below are the arcade look of the city arena.

#include "engine/core/Math.h"

namespace engine {

struct RenderSettings {
    // Added to the directional light's bands; keeps shadowed sides colourful.
    Vec3 ambientColor{0.42f, 0.45f, 0.55f};
    // Used when the scene has no Light component: from the upper left front.
    Vec3 fallbackLightDirection{-0.35f, -0.85f, 0.4f};
    Vec3 fallbackLightColor{1.0f, 0.97f, 0.9f};
    // Distance tint toward the sky colour, in world units from the camera.
    bool fog = true;
    Vec3 fogColor{0.62f, 0.82f, 0.96f};
    float fogStart = 45.0f;
    float fogEnd = 160.0f;
    // Blob shadows lie at this height, as dark as `shadowStrength` at their centre.
    float shadowHeight = 0.03f;
    float shadowStrength = 0.45f;
    // How much of a camera's view its particles may cover in all, in whole views (1:
    // every pixel once). A software rasteriser pays for every layer of a cloud of big
    // puffs; past the budget the big ones are thinned out and the rest drawn more opaque,
    // so the cloud keeps its density. 0: no budget.
    float particleFill = 1.0f;

    static RenderSettings& current();
};

}  // namespace engine
