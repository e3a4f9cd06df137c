#pragma once
// A triangle mesh on the CPU: positions, normals and colours per vertex, 32-bit
// indices. Meshes are made by code (MeshBuilder) and shared between renderers
// through std::shared_ptr; the GL backend uploads one the first time it is drawn and
// again whenever its version changes.
//
// Kept compact, as the city's meshes live for the whole match and most are never in
// view: each vertex is the index of its position among the mesh's distinct ones (a
// flat-shaded corner is one point of three faces) and of its look (normal and colour)
// among its few distinct ones, and the triangles' indices are 16-bit where they fit
// (about 11 bytes a vertex where whole vertices and 32-bit indices took 46).
// vertices() and indices() give them back exactly as they were set.
//
// Winding: a triangle's front is the side from which its corners run counter-
// clockwise on screen. In our left-handed axes (+x right, +y up, +z forward) that
// means cross(b - a, c - a) points *into* the solid; MeshBuilder takes care of it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/PackedIndices.h"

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

    // The whole vertices, made afresh from the compact store: read them once.
    std::vector<MeshVertex> vertices() const;
    std::size_t vertexCount() const { return m_points.size(); }
    const PackedIndices& indices() const { return m_indices; }
    std::size_t triangleCount() const { return m_indices.size() / 3; }
    // The bytes the mesh keeps for its vertices and triangles (its compact store).
    std::size_t storedBytes() const;
    // Axis-aligned box around every vertex, in mesh space.
    const Bounds& bounds() const { return m_bounds; }

    void setData(std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices);

private:
    std::string m_name;
    std::uint64_t m_id;
    std::uint32_t m_version = 0;
    struct Look {
        Vec3 normal;
        Vec4 color;
    };
    PackedIndices m_points;  // a vertex's entry in m_pointPalette
    std::vector<Vec3> m_pointPalette;
    PackedIndices m_looks;  // a vertex's entry in m_palette
    std::vector<Look> m_palette;
    PackedIndices m_indices;
    Bounds m_bounds;
};

using MeshPtr = std::shared_ptr<const Mesh>;

}  // namespace engine
