#pragma once
// Builds meshes by code: boxes, cylinders, spheres, ground planes and extruded 2D
// outlines, merged into one mesh with a colour and a transform per part. Every part
// added takes the current colour and transform, so a cart is a few calls:
//
//     MeshBuilder b;
//     b.setColor(red).box({2.0f, 0.6f, 4.0f}, {0.0f, 0.5f, 0.0f});
//     b.setColor(black).setTransform(wheelAt(...)).cylinder(0.4f, 0.3f);
//     MeshPtr cart = b.build("cart");
//
// Sizes are world units; cylinders stand on the y axis, centred on the origin.

#include <vector>

#include "engine/render/Mesh.h"

namespace engine {

// The faces of a box by the way they look (bits for box()). A part leaves out the faces
// that nothing can ever see, those lying on the ground or on another part or against a
// wall: a software rasteriser transforms and sets up every triangle it is given, even
// the hidden and the back-facing ones.
enum BoxFaces : unsigned {
    kFaceLeft = 1u << 0,   // -x
    kFaceRight = 1u << 1,  // +x
    kFaceDown = 1u << 2,   // -y
    kFaceUp = 1u << 3,     // +y
    kFaceBack = 1u << 4,   // -z
    kFaceFront = 1u << 5,  // +z
    kFacesAll = (1u << 6) - 1,
};

class MeshBuilder {
public:
    MeshBuilder& setColor(Vec4 color) {
        m_color = color;
        return *this;
    }
    // Applied to every part added afterwards (positions and normals).
    MeshBuilder& setTransform(const Mat4& transform);
    MeshBuilder& resetTransform() { return setTransform(Mat4(1.0f)); }

    // An axis-aligned box, flat shaded, with the faces `faces` names (BoxFaces bits).
    MeshBuilder& box(Vec3 size, Vec3 center = Vec3(0.0f), unsigned faces = kFacesAll);
    // Standing on the y axis from -height/2 to height/2; smooth sides, flat caps.
    MeshBuilder& cylinder(float radius, float height, int segments = 16);
    // Smooth sphere.
    MeshBuilder& sphere(float radius, int rings = 8, int segments = 12);
    // A flat rectangle on the xz plane facing +y.
    MeshBuilder& plane(Vec2 size);
    // A closed outline on the xy plane (either winding, concave is fine, no self
    // crossings) extruded along z from -depth/2 to depth/2, with capped ends.
    MeshBuilder& extrude(const std::vector<Vec2>& outline, float depth);
    // The same outline filled flat, facing +z: one face of an extrusion, for what lies
    // flat on something (a decal), whose edges a camera from above never sees.
    MeshBuilder& polygon(const std::vector<Vec2>& outline);
    // Copies another mesh in through the current transform, its vertex colours
    // multiplied by the current colour.
    MeshBuilder& append(const Mesh& mesh);

    std::size_t vertexCount() const { return m_vertices.size(); }
    // Hands the mesh over; the builder is empty afterwards.
    std::shared_ptr<Mesh> build(std::string name = "mesh");

private:
    std::uint32_t addVertex(Vec3 localPosition, Vec3 localNormal);
    // Adds a triangle whose front faces along `outward` (a world-space hint).
    void addTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, Vec3 outward);
    void addQuad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d, Vec3 outward);
    // The counter-clockwise outline `poly` at height z along the local z axis, its
    // triangles `tris` (triangulate()), its front facing +z (facing 1) or -z (facing -1).
    void addCap(const std::vector<Vec2>& poly, const std::vector<int>& tris, float z, float facing);

    Vec4 m_color{1.0f};
    Mat4 m_transform{1.0f};
    glm::mat3 m_normalMatrix{1.0f};
    std::vector<MeshVertex> m_vertices;
    std::vector<std::uint32_t> m_indices;
};

}  // namespace engine
