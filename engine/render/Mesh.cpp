/*
 * Stores a mesh as palettes of distinct positions and looks, plus an index into each per vertex.
 * setData() builds these through paletteOf(), and vertices() joins them again by lookup. Every
 * setData() raises the version, which tells the GPU side that its copy is stale.
 */
#include "engine/render/Mesh.h"

#include <array>
#include <atomic>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Atomic, so meshes created on different threads still get different ids.
std::atomic<std::uint64_t> g_nextMeshId{1};
}

Mesh::Mesh(std::string name) : m_name(std::move(name)), m_id(g_nextMeshId++) {}

namespace {

// Gives each of `count` values its entry in `palette`, the values told apart by their
// bits (a -0 is not a 0), so every value comes back exactly. An open-addressed table of
// palette entries: no allocation per value, as a city's worth of vertices goes through
// here while a scene is built.
template <class T, class ValueOf>
PackedIndices paletteOf(std::size_t count, ValueOf valueOf, std::vector<T>& palette) {
    // The value is compared as whole 32-bit words, so its size must divide evenly into them.
    static_assert(sizeof(T) % sizeof(std::uint32_t) == 0);
    constexpr std::size_t kWords = sizeof(T) / sizeof(std::uint32_t);
    auto bitsOf = [](const T& value) {
        std::array<std::uint32_t, kWords> words;
        std::memcpy(words.data(), &value, sizeof(T));
        return words;
    };
    // A power of two, so a mask can wrap the slot number, and at least twice the count, so the
    // table stays at most half full and probing always meets an empty slot. 24 values get 64
    // slots.
    std::size_t slots = 16;
    while (slots < count * 2)
        slots *= 2;
    std::vector<std::uint32_t> table(slots, 0);  // palette entry + 1; 0 is empty
    std::vector<std::uint32_t> entries;
    entries.reserve(count);
    palette.clear();
    for (std::size_t i = 0; i < count; ++i) {
        const T value = valueOf(i);
        const auto words = bitsOf(value);
        std::size_t h = 0;
        for (std::uint32_t w : words)
            h = (h ^ w) * 0x9e3779b97f4a7c15ull;
        // Skips the low bits, which the multiplication mixes least.
        std::size_t slot = (h >> 20) & (slots - 1);
        // Steps on past entries with other bits, stopping at an equal value or a free slot.
        while (table[slot] != 0 && bitsOf(palette[table[slot] - 1]) != words)
            slot = (slot + 1) & (slots - 1);
        if (table[slot] == 0) {
            palette.push_back(value);
            // The size after the push is the new entry's index plus one, which keeps 0 free to
            // mean empty.
            table[slot] = static_cast<std::uint32_t>(palette.size());
        }
        // Values A, B, A give the palette A, B and the entries 0, 1, 0.
        entries.push_back(table[slot] - 1);
    }
    palette.shrink_to_fit();
    return PackedIndices(entries);
}

}  // namespace

void Mesh::setData(std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices) {
    ENGINE_ASSERT(indices.size() % 3 == 0, "a mesh's index count must be a multiple of 3");
    for (std::uint32_t i : indices)
        ENGINE_ASSERT(i < vertices.size(), "mesh index out of range");
    m_points = paletteOf<Vec3>(
        vertices.size(), [&](std::size_t i) { return vertices[i].position; }, m_pointPalette);
    m_looks = paletteOf<Look>(
        vertices.size(),
        [&](std::size_t i) {
            return Look{vertices[i].normal, vertices[i].color};
        },
        m_palette);
    m_indices = PackedIndices(indices);
    // Comes before the early return, so emptying a mesh also counts as an edit.
    ++m_version;
    if (vertices.empty()) {
        m_bounds = {};
        return;
    }
    // Starts from a real vertex, as starting from zero would stretch the box of an off-centre mesh
    // to the origin.
    m_bounds.min = m_bounds.max = vertices.front().position;
    for (const MeshVertex& v : vertices) {
        m_bounds.min = glm::min(m_bounds.min, v.position);
        m_bounds.max = glm::max(m_bounds.max, v.position);
    }
}

std::size_t Mesh::storedBytes() const {
    return m_points.storedBytes() + m_pointPalette.size() * sizeof(Vec3) + m_looks.storedBytes() +
           m_palette.size() * sizeof(Look) + m_indices.storedBytes();
}

std::vector<MeshVertex> Mesh::vertices() const {
    std::vector<MeshVertex> out(m_points.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        const Look& look = m_palette[m_looks[i]];
        out[i] = MeshVertex{m_pointPalette[m_points[i]], look.normal, look.color};
    }
    return out;
}

}  // namespace engine
