/*
 * Turns simple shapes and existing meshes into one growing list of vertices and indices, which
 * build() hands to a Mesh. Vertices take the current transform and colour as they are added, so
 * later setter calls leave earlier parts as they are. Generated faces get their winding from an
 * outward hint, while append() keeps the source winding and corrects it only for mirroring.
 * Outlines are made counter-clockwise first, since ear clipping and the side normals of an
 * extrusion both count on that.
 */
#include "engine/render/MeshBuilder.h"

#include <cmath>
#include <numbers>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

// Shoelace formula, wrapping from the last point to the first. The result is positive for a
// counter-clockwise outline and negative for a clockwise one: the square (0,0), (1,0), (1,1),
// (0,1) sums to 2 and gives 1.
float signedArea(const std::vector<Vec2>& poly) {
    float area = 0.0f;
    for (std::size_t i = 0, n = poly.size(); i < n; ++i) {
        const Vec2 a = poly[i], b = poly[(i + 1) % n];
        area += a.x * b.y - b.x * a.y;
    }
    return area * 0.5f;
}

// Compares the side of each edge p lies on. Mixed signs mean outside; a zero counts for neither
// side, so a point on an edge or corner is inside, and the winding of a, b, c does not matter.
bool pointInTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    auto side = [](Vec2 p1, Vec2 p2, Vec2 p3) {
        return (p1.x - p3.x) * (p2.y - p3.y) - (p2.x - p3.x) * (p1.y - p3.y);
    };
    const float d1 = side(p, a, b), d2 = side(p, b, c), d3 = side(p, c, a);
    const bool neg = d1 < 0 || d2 < 0 || d3 < 0;
    const bool pos = d1 > 0 || d2 > 0 || d3 > 0;
    return !(neg && pos);
}

// Ear clipping of a counter-clockwise polygon; returns index triples.
std::vector<int> triangulate(const std::vector<Vec2>& poly) {
    std::vector<int> remaining(poly.size());
    for (std::size_t i = 0; i < poly.size(); ++i)
        remaining[i] = static_cast<int>(i);
    std::vector<int> out;
    int guard = 0;
    while (remaining.size() > 3 && guard++ < 10000) {
        bool clipped = false;
        for (std::size_t i = 0, n = remaining.size(); i < n; ++i) {
            const int ia = remaining[(i + n - 1) % n], ib = remaining[i],
                      ic = remaining[(i + 1) % n];
            const Vec2 a = poly[ia], b = poly[ib], c = poly[ic];
            // Positive when the corner turns left, which means convex only on a counter-clockwise
            // outline. The threshold also skips nearly straight corners, whose triangle would have
            // almost no area.
            const float cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
            if (cross <= 1e-9f) continue;  // reflex corner
            bool inside = false;
            for (int j : remaining)
                if (j != ia && j != ib && j != ic && pointInTriangle(poly[j], a, b, c)) {
                    inside = true;
                    break;
                }
            if (inside) continue;
            out.insert(out.end(), {ia, ib, ic});
            remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            break;
        }
        if (!clipped) break;  // degenerate outline: keep what we have
    }
    // After an early break more than three points remain, so nothing is added here and the result
    // covers only part of the outline.
    if (remaining.size() == 3) out.insert(out.end(), {remaining[0], remaining[1], remaining[2]});
    return out;
}

}  // namespace

MeshBuilder& MeshBuilder::setTransform(const Mat4& transform) {
    m_transform = transform;
    // The inverse transpose keeps normals at right angles to surfaces under uneven scale: with
    // scale (2, 1, 1) the normal (1, 1, 0) becomes (0.5, 1, 0). It must change together with
    // m_transform, as addVertex() uses both.
    m_normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    return *this;
}

// Equal positions are not merged, which lets faces that meet at an edge keep different normals.
std::uint32_t MeshBuilder::addVertex(Vec3 localPosition, Vec3 localNormal) {
    MeshVertex v;
    v.position = Vec3(m_transform * Vec4(localPosition, 1.0f));
    const Vec3 n = m_normalMatrix * localNormal;
    // A zero vector cannot be normalised, so such a normal becomes straight up.
    v.normal = glm::length(n) > 0.0f ? glm::normalize(n) : Vec3(0.0f, 1.0f, 0.0f);
    v.color = m_color;
    m_vertices.push_back(v);
    return static_cast<std::uint32_t>(m_vertices.size() - 1);
}

// Only the sign of the dot product counts, so outward needs no unit length and a, b, c may come in
// either winding. The test uses transformed positions, so outward must be transformed too; a
// mirroring transform then needs no special case.
void MeshBuilder::addTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, Vec3 outward) {
    const Vec3 pa = m_vertices[a].position, pb = m_vertices[b].position,
               pc = m_vertices[c].position;
    // Left-handed axes: a front face's cross product points into the solid.
    if (glm::dot(glm::cross(pb - pa, pc - pa), outward) > 0.0f) std::swap(b, c);
    m_indices.insert(m_indices.end(), {a, b, c});
}

void MeshBuilder::addQuad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d,
                          Vec3 outward) {
    // The corners must run round the quad in order, since the two triangles share the diagonal
    // from a to c.
    addTriangle(a, b, c, outward);
    addTriangle(a, c, d, outward);
}

MeshBuilder& MeshBuilder::box(Vec3 size, Vec3 center, unsigned faces) {
    const Vec3 h = size * 0.5f;
    for (int axis = 0; axis < 3; ++axis)
        for (int sign = -1; sign <= 1; sign += 2) {
            // Bits go in pairs per axis, negative side first: axis 1 with sign 1 gives bit 3,
            // kFaceUp.
            if (!(faces & (1u << (2 * axis + (sign > 0 ? 1 : 0))))) continue;
            Vec3 n(0.0f);
            n[axis] = static_cast<float>(sign);
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            std::uint32_t idx[4];
            const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (int k = 0; k < 4; ++k) {
                Vec3 p = center;
                p[axis] += h[axis] * static_cast<float>(sign);
                p[u] += h[u] * corners[k][0];
                p[v] += h[v] * corners[k][1];
                idx[k] = addVertex(p, n);
            }
            addQuad(idx[0], idx[1], idx[2], idx[3], m_normalMatrix * n);
        }
    return *this;
}

MeshBuilder& MeshBuilder::cylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    const float hy = height * 0.5f;
    std::vector<std::uint32_t> bottom, top;
    // One column more than segments: the last repeats the position of the first, so i + 1 below
    // needs no wrap.
    for (int i = 0; i <= segments; ++i) {
        const float a = kTau * static_cast<float>(i) / static_cast<float>(segments);
        const Vec3 n(std::sin(a), 0.0f, std::cos(a));
        bottom.push_back(addVertex(Vec3(n.x * radius, -hy, n.z * radius), n));
        top.push_back(addVertex(Vec3(n.x * radius, hy, n.z * radius), n));
    }
    for (int i = 0; i < segments; ++i) {
        // The hint points through the middle of the flat side: with 16 segments, side 0 spans 0 to
        // 22.5 degrees and uses 11.25.
        const float a = kTau * (static_cast<float>(i) + 0.5f) / static_cast<float>(segments);
        const Vec3 out = m_normalMatrix * Vec3(std::sin(a), 0.0f, std::cos(a));
        addQuad(bottom[i], bottom[i + 1], top[i + 1], top[i], out);
    }
    for (int cap = -1; cap <= 1; cap += 2) {
        const Vec3 n(0.0f, static_cast<float>(cap), 0.0f);
        const std::uint32_t centre = addVertex(Vec3(0.0f, hy * static_cast<float>(cap), 0.0f), n);
        std::vector<std::uint32_t> ring;
        for (int i = 0; i <= segments; ++i) {
            const float a = kTau * static_cast<float>(i) / static_cast<float>(segments);
            ring.push_back(addVertex(
                Vec3(std::sin(a) * radius, hy * static_cast<float>(cap), std::cos(a) * radius), n));
        }
        for (int i = 0; i < segments; ++i)
            addTriangle(centre, ring[i], ring[i + 1], m_normalMatrix * n);
    }
    return *this;
}

MeshBuilder& MeshBuilder::sphere(float radius, int rings, int segments) {
    rings = std::max(rings, 2);
    segments = std::max(segments, 3);
    const std::uint32_t first = static_cast<std::uint32_t>(m_vertices.size());
    for (int r = 0; r <= rings; ++r) {
        const float polar =
            std::numbers::pi_v<float> * static_cast<float>(r) / static_cast<float>(rings);
        for (int s = 0; s <= segments; ++s) {
            const float a = kTau * static_cast<float>(s) / static_cast<float>(segments);
            const Vec3 n(std::sin(polar) * std::sin(a), std::cos(polar),
                         std::sin(polar) * std::cos(a));
            addVertex(n * radius, n);
        }
    }
    const Vec3 centre = Vec3(m_transform * Vec4(0.0f, 0.0f, 0.0f, 1.0f));
    const std::uint32_t row = static_cast<std::uint32_t>(segments + 1);
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const std::uint32_t a =
                first + static_cast<std::uint32_t>(r) * row + static_cast<std::uint32_t>(s);
            const std::uint32_t b = a + 1, c = a + row + 1, d = a + row;
            const Vec3 mid = (m_vertices[a].position + m_vertices[c].position) * 0.5f;
            // Each pole is a whole row of vertices at one point, so a and b coincide at the top
            // and c and d at the bottom. The triangle without area is left out there: 8 rings of
            // 12 segments give 168 triangles instead of 192.
            if (r != 0) addTriangle(a, b, c, mid - centre);
            if (r != rings - 1) addTriangle(a, c, d, mid - centre);
        }
    return *this;
}

MeshBuilder& MeshBuilder::plane(Vec2 size) {
    const Vec3 n(0.0f, 1.0f, 0.0f);
    const float hx = size.x * 0.5f, hz = size.y * 0.5f;
    const std::uint32_t a = addVertex({-hx, 0.0f, -hz}, n), b = addVertex({hx, 0.0f, -hz}, n),
                        c = addVertex({hx, 0.0f, hz}, n), d = addVertex({-hx, 0.0f, hz}, n);
    addQuad(a, b, c, d, m_normalMatrix * n);
    return *this;
}

// The entries of tris are positions in poly, which must be in the order triangulate() saw; ring
// maps them to mesh vertices. Both ends of an extrusion can share tris because addTriangle() turns
// the winding to suit facing.
void MeshBuilder::addCap(const std::vector<Vec2>& poly, const std::vector<int>& tris, float z,
                         float facing) {
    const Vec3 normal(0.0f, 0.0f, facing);
    std::vector<std::uint32_t> ring;
    for (const Vec2& p : poly)
        ring.push_back(addVertex({p, z}, normal));
    for (std::size_t t = 0; t + 2 < tris.size(); t += 3)
        addTriangle(ring[tris[t]], ring[tris[t + 1]], ring[tris[t + 2]], m_normalMatrix * normal);
}

MeshBuilder& MeshBuilder::polygon(const std::vector<Vec2>& outline) {
    if (outline.size() < 3) {
        logWarning("render", "polygon needs at least 3 outline points, got {}", outline.size());
        return *this;
    }
    std::vector<Vec2> poly = outline;
    if (signedArea(poly) < 0.0f) std::reverse(poly.begin(), poly.end());
    addCap(poly, triangulate(poly), 0.0f, 1.0f);
    return *this;
}

MeshBuilder& MeshBuilder::extrude(const std::vector<Vec2>& outline, float depth) {
    if (outline.size() < 3) {
        logWarning("render", "extrude needs at least 3 outline points, got {}", outline.size());
        return *this;
    }
    std::vector<Vec2> poly = outline;
    if (signedArea(poly) < 0.0f) std::reverse(poly.begin(), poly.end());
    const float hz = depth * 0.5f;
    const std::size_t n = poly.size();
    // Sides: flat shaded, one quad per edge.
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 a = poly[i], b = poly[(i + 1) % n];
        const Vec2 edge = b - a;
        // A repeated point gives an edge without direction, which cannot be normalised.
        if (glm::length(edge) <= 0.0f) continue;
        // Turns the edge a quarter clockwise: the bottom edge (1, 0) of a counter-clockwise square
        // gives (0, -1), away from the inside.
        const Vec3 normal = glm::normalize(Vec3(edge.y, -edge.x, 0.0f));  // outward for CCW
        const std::uint32_t i0 = addVertex({a, -hz}, normal), i1 = addVertex({b, -hz}, normal),
                            i2 = addVertex({b, hz}, normal), i3 = addVertex({a, hz}, normal);
        addQuad(i0, i1, i2, i3, m_normalMatrix * normal);
    }
    // Caps.
    const std::vector<int> tris = triangulate(poly);
    for (int cap = -1; cap <= 1; cap += 2)
        addCap(poly, tris, hz * static_cast<float>(cap), static_cast<float>(cap));
    return *this;
}

MeshBuilder& MeshBuilder::append(const Mesh& mesh) {
    const std::uint32_t base = static_cast<std::uint32_t>(m_vertices.size());
    for (const MeshVertex& src : mesh.vertices()) {
        const std::uint32_t i = addVertex(src.position, src.normal);
        m_vertices[i].color = src.color * m_color;
    }
    // A mirroring transform flips the winding; keep fronts facing out.
    const bool mirrored = glm::determinant(glm::mat3(m_transform)) < 0.0f;
    const PackedIndices& indices = mesh.indices();
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const std::uint32_t a = base + indices[t];
        std::uint32_t b = base + indices[t + 1], c = base + indices[t + 2];
        // Copied triangles come with no outward hint, so the winding is swapped here instead of in
        // addTriangle().
        if (mirrored) std::swap(b, c);
        m_indices.insert(m_indices.end(), {a, b, c});
    }
    return *this;
}

std::shared_ptr<Mesh> MeshBuilder::build(std::string name) {
    auto mesh = std::make_shared<Mesh>(std::move(name));
    mesh->setData(std::move(m_vertices), std::move(m_indices));
    // A moved-from vector is only sure to be valid, not empty. Colour and transform stay set for
    // the next mesh.
    m_vertices.clear();
    m_indices.clear();
    return mesh;
}

}  // namespace engine
