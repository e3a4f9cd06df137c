#pragma once
// Draws a shared CPU mesh with a material at its object's transform.
//
// Materials: sharedMaterial() is the material this renderer was given, possibly
// shared with others; material() gives this renderer its own copy the first time it
// is called (later edits touch only this renderer), as game code expects when it
// fades one wall or tints one walker.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(MeshPtr mesh, MaterialPtr material);

    const MeshPtr& mesh() const { return m_mesh; }
    void setMesh(MeshPtr mesh) { m_mesh = std::move(mesh); }

    // This renderer's own material, copied from the shared one on first use.
    Material& material();
    // The material as drawn (own copy if one was made, else the shared one).
    const Material& drawnMaterial() const;
    const MaterialPtr& sharedMaterial() const { return m_shared; }
    // Replaces the shared material and drops this renderer's own copy.
    void setSharedMaterial(MaterialPtr material);
    bool hasOwnMaterial() const { return m_own != nullptr; }

    // A soft round shadow on the ground under the object.
    bool castShadow = false;
    // Shadow radius in world units; 0 sizes it from the mesh bounds.
    float shadowRadius = 0.0f;

    void OnEnable() override;
    void OnDisable() override;
    void reflect(Fields& f) override;

private:
    // The index of `r` in a draw list, or list.size() when it is not there.
    static std::size_t findShown(const std::vector<MeshRenderer*>& list, const MeshRenderer* r);

    MeshPtr m_mesh;
    MaterialPtr m_shared;
    std::unique_ptr<Material> m_own;
    // Its number in the order renderers were shown (see OnEnable); 0 while hidden.
    std::uint64_t m_shownNumber = 0;
};

}  // namespace engine
