#include "engine/render/Mesh.h"

#include <atomic>

#include "engine/core/Log.h"

namespace engine {

namespace {
std::atomic<std::uint64_t> g_nextMeshId{1};
}

Mesh::Mesh(std::string name) : m_name(std::move(name)), m_id(g_nextMeshId++) {}

void Mesh::setData(std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices) {
    ENGINE_ASSERT(indices.size() % 3 == 0, "a mesh's index count must be a multiple of 3");
    for (std::uint32_t i : indices)
        ENGINE_ASSERT(i < vertices.size(), "mesh index out of range");
    m_vertices = std::move(vertices);
    m_indices = std::move(indices);
    // A builder's vectors grew by doubling; a mesh lives for the scene, so it keeps no
    // spare room (up to half again of a large mesh).
    m_vertices.shrink_to_fit();
    m_indices.shrink_to_fit();
    ++m_version;
    if (m_vertices.empty()) {
        m_bounds = {};
        return;
    }
    m_bounds.min = m_bounds.max = m_vertices.front().position;
    for (const MeshVertex& v : m_vertices) {
        m_bounds.min = glm::min(m_bounds.min, v.position);
        m_bounds.max = glm::max(m_bounds.max, v.position);
    }
}

}  // namespace engine
