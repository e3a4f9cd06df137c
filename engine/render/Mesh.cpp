#include "engine/render/Mesh.h"

#include <array>
#include <atomic>
#include <cstring>
#include <unordered_map>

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
    // Looks are told apart by their bits, so every vertex comes back exactly.
    struct Bits {
        std::array<std::uint32_t, 7> words;
        bool operator==(const Bits&) const = default;
    };
    struct Hash {
        std::size_t operator()(const Bits& b) const {
            std::size_t h = 0;
            for (std::uint32_t w : b.words)
                h = h * 1000003u ^ w;
            return h;
        }
    };
    std::unordered_map<Bits, std::uint32_t, Hash> lookOf;
    std::vector<std::uint32_t> looks;
    looks.reserve(vertices.size());
    m_palette.clear();
    m_positions.clear();
    m_positions.reserve(vertices.size());
    for (const MeshVertex& v : vertices) {
        Bits bits{};
        static_assert(sizeof(bits.words) == sizeof(v.normal) + sizeof(v.color));
        std::memcpy(bits.words.data(), &v.normal, sizeof(v.normal));
        std::memcpy(bits.words.data() + 3, &v.color, sizeof(v.color));
        const auto [it, fresh] =
            lookOf.try_emplace(bits, static_cast<std::uint32_t>(m_palette.size()));
        if (fresh) m_palette.push_back({v.normal, v.color});
        looks.push_back(it->second);
        m_positions.push_back(v.position);
    }
    m_palette.shrink_to_fit();
    m_looks = PackedIndices(looks);
    m_indices = PackedIndices(indices);
    ++m_version;
    if (vertices.empty()) {
        m_bounds = {};
        return;
    }
    m_bounds.min = m_bounds.max = vertices.front().position;
    for (const MeshVertex& v : vertices) {
        m_bounds.min = glm::min(m_bounds.min, v.position);
        m_bounds.max = glm::max(m_bounds.max, v.position);
    }
}

std::vector<MeshVertex> Mesh::vertices() const {
    std::vector<MeshVertex> out(m_positions.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        const Look& look = m_palette[m_looks[i]];
        out[i] = MeshVertex{m_positions[i], look.normal, look.color};
    }
    return out;
}

}  // namespace engine
