#pragma once
// A triangle mesh on the CPU: positions, normals and colours per vertex, 32-bit
// indices. Meshes are made by code (MeshBuilder) and shared between renderers
// through std::shared_ptr; the GL backend uploads one the first time it is drawn and
// again whenever its version changes.
//
// Winding: a triangle's front is the side from which its corners run counter-
// clockwise on screen. In our left-handed axes (+x right, +y up, +z forward) that
// means cross(b - a, c - a) points *into* the solid; MeshBuilder takes care of it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct MeshVertex {
    Vec3 position{0.0f};
    Vec3 normal{0.0f, 1.0f, 0.0f};
    Vec4 color{1.0f};  // multiplied with the material colour
};

struct Bounds {
    Vec3 min{0.0f};
    Vec3 max{0.0f};
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
};

class Mesh {
public:
    explicit Mesh(std::string name = "mesh");

    const std::string& name() const { return m_name; }
    // Unique for the life of the process; the GPU cache keys on it.
    std::uint64_t id() const { return m_id; }
    // Bumped by every edit, so the backend knows to upload again.
    std::uint32_t version() const { return m_version; }

    const std::vector<MeshVertex>& vertices() const { return m_vertices; }
    const std::vector<std::uint32_t>& indices() const { return m_indices; }
    std::size_t triangleCount() const { return m_indices.size() / 3; }
    // Axis-aligned box around every vertex, in mesh space.
    const Bounds& bounds() const { return m_bounds; }

    void setData(std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices);

private:
    std::string m_name;
    std::uint64_t m_id;
    std::uint32_t m_version = 0;
    std::vector<MeshVertex> m_vertices;
    std::vector<std::uint32_t> m_indices;
    Bounds m_bounds;
};

using MeshPtr = std::shared_ptr<const Mesh>;

}  // namespace engine
