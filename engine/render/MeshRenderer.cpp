#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

namespace {
const Material& defaultMaterial() {
    static const Material m(Vec4(1.0f));
    return m;
}
}  // namespace

MeshRenderer::MeshRenderer(MeshPtr mesh, MaterialPtr material)
    : m_mesh(std::move(mesh)), m_shared(std::move(material)) {}

Material& MeshRenderer::material() {
    if (!m_own) m_own = std::make_unique<Material>(m_shared ? *m_shared : defaultMaterial());
    return *m_own;
}

const Material& MeshRenderer::drawnMaterial() const {
    if (m_own) return *m_own;
    return m_shared ? *m_shared : defaultMaterial();
}

void MeshRenderer::setSharedMaterial(MaterialPtr material) {
    m_shared = std::move(material);
    m_own.reset();
}

void MeshRenderer::OnEnable() {
    detail::addUnique(renderLists(gameObject().world()).meshRenderers, this);
}
void MeshRenderer::OnDisable() {
    detail::removeItem(renderLists(gameObject().world()).meshRenderers, this);
}

void MeshRenderer::reflect(Fields& f) {
    f.add("castShadow", castShadow);
    f.add("shadowRadius", shadowRadius);
    f.addProperty(
        "color", "vec4", [this] { return FieldCodec<Vec4>::get(drawnMaterial().color); },
        [this](const Json& j) { return FieldCodec<Vec4>::set(material().color, j); });
    f.addProperty(
        "shader", "string", [this] { return Json(drawnMaterial().shader().name()); },
        [this](const Json& j) {
            return j.is_string() && material().setShader(j.get<std::string>());
        });
    f.addReadOnly("mesh", "string",
                  [this] { return m_mesh ? Json(m_mesh->name()) : Json(nullptr); });
}

}  // namespace engine
