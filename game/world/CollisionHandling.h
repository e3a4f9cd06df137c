#pragma once
// Sits on the match camera and keeps the player's car in view: every frame each
// building (tag "build") standing on the line from the car to the camera is drawn
// see-through, and every building that no longer stands there gets its normal look
// back.
//
// The rule covers a building's own renderer and the renderers of its direct
// children; the match builds its buildings so that everything drawn for one falls
// under it. Faded and restored looks are set on each renderer's own material copy,
// so other buildings drawn with the same material keep theirs.

#include <vector>

#include "engine/core/Engine.h"

namespace engine {
class MeshRenderer;
class Shader;
}  // namespace engine

class CollisionHandling : public engine::Component {
public:
    engine::Handle<engine::GameObject> player_Transform;  // the player's car (a scene setting)
    // Buildings faded this frame, in ray order; one building is listed once per
    // collider the ray crosses.
    std::vector<engine::Handle<engine::GameObject>> collideredObjects;
    // Buildings faded in the previous frame.
    std::vector<engine::Handle<engine::GameObject>> bufferOfCollideredObjects;
    // The buildings' normal look (a scene setting); every restored material gets it.
    const engine::Shader* toonShader = nullptr;

    // The faded look: the engine's simple transparent shader at this opacity.
    static constexpr const char* kFadedShader = "Legacy Shaders/Transparent/Diffuse";
    static constexpr float kFadedAlpha = 0.1f;

    // Switches every material of `r` (its own copies) to the faded look (isClear
    // true: the transparent shader, alpha 0.1) or the normal one (toonShader, alpha
    // 1), keeping each material's red, green and blue. False, changing nothing, when
    // there is no renderer.
    [[nodiscard]] bool SetMaterialsColor(engine::MeshRenderer* r, bool isClear);

    void Start() override;
    void Update() override;
    void reflect(engine::Fields& f) override;
    // The debug view: this frame's ray from the car to the camera, a cross at each
    // building it crossed.
    void debugDraw(engine::DebugDraw& draw) const override;

private:
    // Restore (isClear false) or fade (true) one building: its direct children's
    // renderers in child order, then its own. A part that cannot be switched is
    // logged and the rest of that building skipped.
    void switchBuilding(engine::GameObject& building, bool isClear);

    // This frame's ray (none while there is no car or no physics) and where it
    // entered each building.
    bool m_rayCast = false;
    engine::Vec3 m_rayFrom{0.0f}, m_rayTo{0.0f};
    std::vector<engine::Vec3> m_buildingHits;
};
