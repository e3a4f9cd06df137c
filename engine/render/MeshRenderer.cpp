#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cstdint>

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

// The draw list keeps the order in which renderers were shown. Each shown renderer
// keeps a number from one counter that only grows, so the list is sorted by number and
// a renderer is found in it by halving, not by a walk over a crowd's thousands (a list
// out of that order is searched by the walk). Main thread only, as the lists are.
namespace {
std::uint64_t g_lastShown = 0;
}  // namespace

std::size_t MeshRenderer::findShown(const std::vector<MeshRenderer*>& list, const MeshRenderer* r) {
    if (r->m_shownNumber != 0) {
        std::size_t lo = 0, hi = list.size();
        bool sorted = true;
        while (lo < hi && sorted) {
            const std::size_t mid = lo + (hi - lo) / 2;
            const std::uint64_t n = list[mid]->m_shownNumber;
            if (n == 0)
                sorted = false;
            else if (n < r->m_shownNumber)
                lo = mid + 1;
            else
                hi = mid;
        }
        if (sorted) return lo < list.size() && list[lo] == r ? lo : list.size();
    }
    const auto it = std::find(list.begin(), list.end(), r);
    return static_cast<std::size_t>(it - list.begin());
}

void MeshRenderer::OnEnable() {
    auto& list = renderLists(gameObject().world()).meshRenderers;
    // Only OnEnable and OnDisable change the list: a renderer without a number is not
    // in it, and needs no search (a crowd shows thousands a second).
    if (m_shownNumber != 0 && findShown(list, this) < list.size()) return;
    m_shownNumber = ++g_lastShown;
    list.push_back(this);
}
void MeshRenderer::OnDisable() {
    auto& list = renderLists(gameObject().world()).meshRenderers;
    const std::size_t at = findShown(list, this);
    if (at < list.size()) list.erase(list.begin() + static_cast<std::ptrdiff_t>(at));
    m_shownNumber = 0;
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
