/*
 * Fades the buildings between the player's car and the camera by swapping the shader and alpha on
 * their renderers. Each frame the last hits move to a second list, a fresh ray fills the first,
 * then the old list is restored and the new one faded. These two lists are the only record of what
 * is faded, so a building dropped from both keeps the look it has at that moment.
 */
#include "game/world/CollisionHandling.h"

#include "engine/core/DebugDraw.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "game/SceneNames.h"

bool CollisionHandling::SetMaterialsColor(engine::MeshRenderer* r, bool isClear) {
    if (!r) return false;
    // One material a renderer; material() is this renderer's own copy, made on first use.
    engine::Material& m = r->material();
    if (isClear) {
        m.setShader(engine::Shader::find(kFadedShader));
        m.color.a = kFadedAlpha;
    } else {
        m.setShader(toonShader);
        m.color.a = 1.0f;
    }
    return true;
}

void CollisionHandling::Start() {
    // Both lists are reflected fields and may hold entries before the first frame; emptied here,
    // they leave the first Update nothing to restore.
    collideredObjects.clear();
    bufferOfCollideredObjects.clear();
}

void CollisionHandling::switchBuilding(engine::GameObject& building, bool isClear) {
    // The first child without a renderer ends the switch: with children A, B and C and no renderer
    // on B, A changes while C and the building itself keep their look. Fading and restoring walk
    // the same order, so both stop at the same part.
    for (std::size_t i = 0; i < building.childCount(); ++i) {
        engine::GameObject* child = building.child(i);
        if (!SetMaterialsColor(child->getComponent<engine::MeshRenderer>(), isClear)) {
            engine::logError("fade", "cannot {} '{}': its part '{}' has no renderer",
                             isClear ? "fade" : "restore", building.path(), child->name());
            return;
        }
    }
    if (!SetMaterialsColor(building.getComponent<engine::MeshRenderer>(), isClear))
        engine::logError("fade", "cannot {} '{}': it has no renderer", isClear ? "fade" : "restore",
                         building.path());
}

void CollisionHandling::Update() {
    bufferOfCollideredObjects = collideredObjects;
    collideredObjects.clear();

    m_rayCast = false;
    m_buildingHits.clear();
    engine::GameObject* car = player_Transform.get();
    engine::Physics* physics = engine::Physics::get();
    // Without a car, without physics or with a ray of zero length the new list stays empty, so the
    // loops below restore last frame's buildings and fade none.
    if (car && physics) {
        const engine::Vec3 from = car->transform().position();
        const engine::Vec3 to = transform().position();
        const float length = glm::distance(from, to);
        // Only buildings block the view: the query sees nothing else, so neither the
        // crowd's triggers nor the moving cars cost it anything.
        if (length > 0.0f) {
            m_rayCast = true;
            m_rayFrom = from;
            m_rayTo = to;
            for (const engine::RaycastHit& hit :
                 physics->raycastTagged(from, to - from, length, tags::kBuilding)) {
                // A building with two colliders on the line is listed twice; switching it twice
                // ends in the same look.
                collideredObjects.emplace_back(hit.gameObject);
                m_buildingHits.push_back(hit.point);
            }
        }
    }

    // A building that still blocks the view is restored and faded again in the same
    // frame, so it stays faded on screen.
    for (const auto& o : bufferOfCollideredObjects)
        if (engine::GameObject* building = o.get()) switchBuilding(*building, false);
    for (const auto& o : collideredObjects)
        if (engine::GameObject* building = o.get()) switchBuilding(*building, true);
}

void CollisionHandling::debugDraw(engine::DebugDraw& draw) const {
    // The end points are not reset in a frame without a ray, so this flag tells whether they are
    // current.
    if (!m_rayCast) return;
    draw.line(m_rayFrom, m_rayTo, engine::DebugDraw::kRay);
    for (const engine::Vec3& at : m_buildingHits)
        draw.cross(at, 0.5f, engine::DebugDraw::kRay);
}

void CollisionHandling::reflect(engine::Fields& f) {
    f.add("player_Transform", player_Transform);
    f.add("collideredObjects", collideredObjects)
        .add("bufferOfCollideredObjects", bufferOfCollideredObjects);
    f.addProperty(
        "toonShader", "string",
        [this] { return toonShader ? engine::Json(toonShader->name()) : engine::Json(nullptr); },
        [this](const engine::Json& j) {
            // The shader is stored by name. Null clears it; a value that is not a string, or a
            // name the lookup does not find, returns false and keeps the current shader.
            if (j.is_null()) {
                toonShader = nullptr;
                return true;
            }
            const engine::Shader* s =
                j.is_string() ? engine::Shader::find(j.get<std::string>()) : nullptr;
            if (s) toonShader = s;
            return s != nullptr;
        });
}
