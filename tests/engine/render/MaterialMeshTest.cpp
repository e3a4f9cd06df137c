// Materials are copied per renderer on request; shaders are found by name; built
// meshes face outward.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/Engine.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"

using namespace engine;

TEST(Material, EachRendererGetsItsOwnCopyOnRequest) {
    Engine engine;
    auto shared = std::make_shared<Material>(Vec4(0.2f, 0.4f, 0.6f, 1.0f));
    auto mesh = MeshBuilder().box(Vec3(1.0f)).build("cube");
    auto* a = engine.world().createObject("a")->addComponent<MeshRenderer>(mesh, shared);
    auto* b = engine.world().createObject("b")->addComponent<MeshRenderer>(mesh, shared);

    EXPECT_FALSE(a->hasOwnMaterial());
    a->material().color.a = 0.3f;
    ASSERT_TRUE(a->material().setShader("Legacy Shaders/Transparent/Diffuse"));
    EXPECT_TRUE(a->hasOwnMaterial());
    EXPECT_FLOAT_EQ(a->drawnMaterial().color.a, 0.3f);
    EXPECT_FLOAT_EQ(a->drawnMaterial().color.g, 0.4f);  // copied from the shared one
    EXPECT_TRUE(a->drawnMaterial().shader().transparent());
    // The neighbour and the shared material are untouched.
    EXPECT_FLOAT_EQ(b->drawnMaterial().color.a, 1.0f);
    EXPECT_EQ(&b->drawnMaterial(), shared.get());
    EXPECT_EQ(shared->shader().name(), "Toon");
    // A new shared material drops the copy.
    a->setSharedMaterial(shared);
    EXPECT_FALSE(a->hasOwnMaterial());
}

TEST(Shader, LookupByName) {
    const Shader* fade = Shader::find("Legacy Shaders/Transparent/Diffuse");
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->blend(), BlendMode::Alpha);
    EXPECT_EQ(fade->program(), ShaderProgram::Toon);
    EXPECT_EQ(Shader::find("Toon"), Shader::standard());
    EXPECT_EQ(Shader::find("No/Such/Shader"), nullptr);
    Material m(Vec4(1.0f), "No/Such/Shader");  // falls back, keeps working
    EXPECT_EQ(&m.shader(), Shader::standard());
    EXPECT_FALSE(m.setShader("No/Such/Shader"));
    const Shader* glow = Shader::add("Custom/Glow", ShaderProgram::Unlit, BlendMode::Additive);
    EXPECT_EQ(Shader::find("Custom/Glow"), glow);
}

namespace {
// Every triangle's front must face away from `inside`: in our left-handed axes the
// cross product of a front face points into the solid.
int outwardFailures(const Mesh& mesh, Vec3 inside) {
    int bad = 0;
    const auto& v = mesh.vertices();
    const auto& idx = mesh.indices();
    for (std::size_t t = 0; t < idx.size(); t += 3) {
        const Vec3 a = v[idx[t]].position, b = v[idx[t + 1]].position, c = v[idx[t + 2]].position;
        const Vec3 centroid = (a + b + c) / 3.0f;
        if (glm::dot(glm::cross(b - a, c - a), centroid - inside) >= 0.0f) ++bad;
    }
    return bad;
}
// Triangles whose winding disagrees with their vertex normals (which the builder
// works out separately, pointing out of the solid).
int windingFailures(const Mesh& mesh) {
    int bad = 0;
    const auto& v = mesh.vertices();
    const auto& idx = mesh.indices();
    for (std::size_t t = 0; t < idx.size(); t += 3) {
        const Vec3 a = v[idx[t]].position, b = v[idx[t + 1]].position, c = v[idx[t + 2]].position;
        const Vec3 n = v[idx[t]].normal + v[idx[t + 1]].normal + v[idx[t + 2]].normal;
        if (glm::dot(glm::cross(b - a, c - a), n) >= 0.0f) ++bad;
    }
    return bad;
}
}  // namespace

TEST(MeshBuilder, ShapesFaceOutwardAndMergeWithTransformAndColour) {
    const Vec4 red(1, 0, 0, 1);
    struct Case {
        const char* name;
        std::shared_ptr<Mesh> mesh;
        std::size_t triangles;
    } cases[] = {
        {"box", MeshBuilder().box({2, 1, 3}).build(), 12},
        {"cylinder", MeshBuilder().cylinder(1.0f, 2.0f, 8).build(), 8 * 2 + 8 * 2},
        {"sphere", MeshBuilder().sphere(1.0f, 6, 8).build(), 8 * 2 * 6 - 16},
        // An L-shaped (concave) outline: 6 sides, 4 cap triangles at each end.
        {"extrude",
         MeshBuilder().extrude({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 1.0f).build(),
         6 * 2 + 4 * 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.mesh->triangleCount(), c.triangles);
        EXPECT_EQ(windingFailures(*c.mesh), 0);
        // Convex shapes: every face looks away from the centre.
        if (std::string(c.name) != "extrude") {
            EXPECT_EQ(outwardFailures(*c.mesh, Vec3(0.0f)), 0);
        }
    }
    // A merged car-like mesh: a moved, coloured wheel stays outward and keeps its colour.
    MeshBuilder b;
    b.setColor(red).setTransform(glm::translate(Mat4(1.0f), Vec3(5, 0, 0))).sphere(1.0f);
    auto merged = b.build("moved");
    EXPECT_EQ(outwardFailures(*merged, Vec3(5, 0, 0)), 0);
    EXPECT_EQ(merged->vertices().front().color, red);
    EXPECT_NEAR(merged->bounds().center().x, 5.0f, 1e-4f);
    // Appending through a mirroring transform keeps fronts facing out.
    auto cube = MeshBuilder().box(Vec3(1.0f)).build();
    MeshBuilder mirror;
    mirror.setTransform(glm::scale(Mat4(1.0f), Vec3(-1, 1, 1))).append(*cube);
    EXPECT_EQ(outwardFailures(*mirror.build(), Vec3(0.0f)), 0);
}

TEST(MeshBuilder, ABoxLaysOnlyTheFacesItIsAskedFor) {
    struct Case {
        const char* name;
        unsigned faces;
        std::size_t triangles;
    } cases[] = {
        {"standing on the ground", kFacesAll & ~kFaceDown, 10},
        {"a road marking's top", kFaceUp, 2},
        {"a pane against a wall", kFacesAll & ~kFaceBack & ~kFaceDown, 8},
        {"a box seen from below and behind", kFaceDown | kFaceBack, 4},
        {"none", 0u, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto mesh = MeshBuilder().box({2, 1, 3}, {0, 0.5f, 0}, c.faces).build();
        EXPECT_EQ(mesh->triangleCount(), c.triangles);
        EXPECT_EQ(outwardFailures(*mesh, Vec3(0, 0.5f, 0)), 0);
        bool down = false, back = false;
        for (const MeshVertex& v : mesh->vertices()) {
            down = down || v.normal.y < -0.5f;
            back = back || v.normal.z < -0.5f;
        }
        EXPECT_EQ(down, (c.faces & kFaceDown) != 0);
        EXPECT_EQ(back, (c.faces & kFaceBack) != 0);
    }
}

TEST(MeshBuilder, ExtrudedCapsAndFlatPolygonsCoverTheOutlineArea) {
    // The caps of the L outline must add up to its area (3), whichever winding it has;
    // the flat polygon is one cap, facing +z.
    for (bool reversed : {false, true}) {
        std::vector<Vec2> outline{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
        if (reversed) std::reverse(outline.begin(), outline.end());
        auto capArea = [](const Mesh& mesh, float facing) {
            float area = 0.0f;
            const auto& v = mesh.vertices();
            const auto& idx = mesh.indices();
            for (std::size_t t = 0; t < idx.size(); t += 3)
                if (v[idx[t]].normal.z * facing > 0.5f)
                    area +=
                        0.5f * glm::length(glm::cross(v[idx[t + 1]].position - v[idx[t]].position,
                                                      v[idx[t + 2]].position - v[idx[t]].position));
            return area;
        };
        auto solid = MeshBuilder().extrude(outline, 1.0f).build();
        EXPECT_NEAR(capArea(*solid, 1.0f) + capArea(*solid, -1.0f), 6.0f, 1e-4f);
        EXPECT_EQ(windingFailures(*solid), 0);
        auto flat = MeshBuilder().polygon(outline).build();
        EXPECT_EQ(flat->triangleCount(), 4u);
        EXPECT_NEAR(capArea(*flat, 1.0f), 3.0f, 1e-4f);
        EXPECT_EQ(windingFailures(*flat), 0);
    }
}

// A mesh keeps its data compact, and gives back every vertex and index exactly as set:
// looks are told apart by their bits (a normal of -0 is not one of 0), and indices past
// 16 bits are kept whole.
TEST(MeshStore, VerticesAndIndicesComeBackExactly) {
    for (std::uint32_t count : {6u, 70002u}) {
        std::vector<MeshVertex> vertices(count);
        for (std::uint32_t i = 0; i < count; ++i) {
            const float f = static_cast<float>(i);
            vertices[i].position = Vec3(f, 0.5f * f, -1.0f);
            vertices[i].normal = i % 3 ? Vec3(-0.0f, 1.0f, 0.0f) : Vec3(0.0f, 1.0f, 0.0f);
            vertices[i].color = Vec4(static_cast<float>(i % 5) / 4.0f, 0.2f, 0.3f, 1.0f);
        }
        std::vector<std::uint32_t> indices;
        for (std::uint32_t i = 0; i + 2 < count; i += 3)
            indices.insert(indices.end(), {i, i + 2, i + 1});
        Mesh mesh;
        mesh.setData(vertices, indices);
        const std::vector<MeshVertex> back = mesh.vertices();
        ASSERT_EQ(back.size(), vertices.size());
        EXPECT_EQ(std::memcmp(back.data(), vertices.data(), vertices.size() * sizeof(MeshVertex)),
                  0)
            << count;
        EXPECT_EQ(mesh.indices().unpacked(), indices) << count;
        EXPECT_EQ(mesh.triangleCount(), indices.size() / 3);
        EXPECT_EQ(mesh.bounds().max.x, static_cast<float>(count - 1));
    }
}
