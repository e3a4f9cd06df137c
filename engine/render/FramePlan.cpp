#include "engine/render/FramePlan.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/matrix_access.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/ReferenceScreen.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/Shader.h"

namespace engine {

namespace {

struct Frustum {
    Vec4 planes[6];

    explicit Frustum(const Mat4& viewProjection) {
        const Mat4 m = glm::transpose(viewProjection);
        planes[0] = m[3] + m[0];
        planes[1] = m[3] - m[0];
        planes[2] = m[3] + m[1];
        planes[3] = m[3] - m[1];
        planes[4] = m[3] + m[2];
        planes[5] = m[3] - m[2];
        for (Vec4& p : planes)
            p /= glm::length(Vec3(p));
    }

    bool sphereVisible(Vec3 centre, float radius) const {
        for (const Vec4& p : planes)
            if (glm::dot(Vec3(p), centre) + p.w < -radius) return false;
        return true;
    }
};

struct Item {
    const MeshRenderer* renderer;
    const Shader* shader;
    Mat4 model;
    Vec4 color;
    float depth;   // of the centre along the camera's forward: back to front for faded items
    float radius;  // of the bounding sphere: depth + radius is the item's far edge
};

// The highest world y of a mesh's bounding box placed by `model`.
float worldTop(const Mat4& model, const Bounds& b) {
    float top = std::numeric_limits<float>::lowest();
    for (int corner = 0; corner < 8; ++corner) {
        const Vec3 p((corner & 1) ? b.max.x : b.min.x, (corner & 2) ? b.max.y : b.min.y,
                     (corner & 4) ? b.max.z : b.min.z);
        top = std::max(top, (model * Vec4(p, 1.0f)).y);
    }
    return top;
}

float maxScale(const Mat4& m) {
    return std::max({glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))});
}

enum class BatchOrder {
    Grouped,      // opaque: by mesh and shader, the batches front to back
    BackToFront,  // faded
    AsShown,      // the ground layer: painted in the renderers' order
};

void appendBatches(std::vector<Item>& items, BatchOrder how, std::vector<MeshBatch>& out,
                   FramePlan& plan) {
    if (how == BatchOrder::BackToFront)
        std::stable_sort(items.begin(), items.end(),
                         [](const Item& a, const Item& b) { return a.depth > b.depth; });
    else if (how == BatchOrder::Grouped)
        // Grouped by mesh and shader for instancing, nearest first inside a group.
        std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
            if (a.shader != b.shader) return a.shader < b.shader;
            const auto ma = a.renderer->mesh()->id(), mb = b.renderer->mesh()->id();
            if (ma != mb) return ma < mb;
            return a.depth < b.depth;
        });
    out.clear();
    std::vector<float> farEdge;  // per opaque batch: the nearest far edge of its instances
    for (const Item& item : items) {
        const MeshPtr& mesh = item.renderer->mesh();
        // Faded and ground items only merge with the item right before them, so their
        // order holds; opaque ones are already grouped by the sort.
        if (out.empty() || out.back().mesh.get() != mesh.get() ||
            out.back().shader != item.shader) {
            out.push_back(
                MeshBatch{mesh, item.shader, static_cast<std::uint32_t>(plan.instances.size()), 0});
            farEdge.push_back(item.depth + item.radius);
        }
        farEdge.back() = std::min(farEdge.back(), item.depth + item.radius);
        plan.instances.push_back(MeshInstance{item.model, item.color});
        ++out.back().instanceCount;
        plan.stats.triangles += static_cast<std::int64_t>(mesh->triangleCount());
        ++plan.stats.instances;
    }
    if (how != BatchOrder::Grouped) return;
    // Opaque batches front to back, by their far edges: the cars and buildings near the
    // camera first, the ground that spans the whole arena last. A software rasteriser
    // tests depth before it shades, so whatever they cover of the ground costs only
    // that test. The depth buffer settles what is seen; the order only saves work.
    std::vector<std::size_t> order(out.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return farEdge[a] < farEdge[b]; });
    std::vector<MeshBatch> sorted;
    sorted.reserve(order.size());
    for (std::size_t i : order)
        sorted.push_back(std::move(out[i]));
    out = std::move(sorted);
}

// Particles at least this big on screen (a share of the view) are thinned out when the
// fill budget is spent, those under half of it never: sparks stay whole, and a puff that
// grows into a big one is thinned by degrees.
constexpr float kBigParticle = 0.002f;
// Thinning keeps at least this share of the big particles.
constexpr float kLeastKept = 0.25f;
// The width of the band of marks, as a share of those thinned out, over which particles
// fade out rather than vanish, so a cloud thins smoothly as it grows.
constexpr float kFadeBand = 0.15f;

// Where a particle stands in its system's thinning order, in [0, 1): its serial times
// the golden ratio, so any run of consecutive particles is thinned evenly.
float thinningMark(std::uint32_t serial) {
    return static_cast<float>(serial * 2654435769u) * (1.0f / 4294967296.0f);
}

// The camera's visible particles, in the systems' order. Past the fill budget
// (RenderSettings::particleFill) the big ones are thinned to the share `keep` that brings
// the cover back to it, and each one kept is made as opaque as the 1 / keep layers it
// stands for: n layers of alpha a let (1 - a)^n through, so the cloud's density holds.
void planParticles(const RenderLists& lists, const Frustum& frustum, const Mat4& viewProjection,
                   const Mat4& projection, FramePlan& plan) {
    const std::size_t first = plan.particles.size();
    // A disc of world size s at clip w has radii s/2 * P00 / w and s/2 * P11 / w in a view
    // 2 by 2 across.
    const float areaScale = 3.14159265f / 16.0f * std::abs(projection[0][0] * projection[1][1]);
    thread_local std::vector<float> shares, marks;
    shares.clear();
    marks.clear();
    float total = 0.0f, thinnable = 0.0f;
    for (const ParticleSystem* ps : lists.particleSystems) {
        if (!ps->drawnByCameras) continue;
        for (const Particle& p : ps->particles()) {
            const float size = ps->particleSize(p);
            if (!frustum.sphereVisible(p.position, size)) continue;
            plan.particles.push_back(
                BillboardInstance{Vec4(p.position, size), ps->particleColor(p)});
            const float w =
                std::max(1e-3f, glm::dot(glm::row(viewProjection, 3), Vec4(p.position, 1.0f)));
            const float share = std::min(1.0f, areaScale * size * size / (w * w));
            shares.push_back(share);
            marks.push_back(thinningMark(p.serial));
            total += share;
            thinnable += share * clamp01(2.0f * share / kBigParticle - 1.0f);
        }
    }
    const float budget = plan.settings.particleFill;
    if (budget <= 0.0f || total <= budget || thinnable <= 0.0f) return;
    const float keep = std::clamp(1.0f - (total - budget) / thinnable, kLeastKept, 1.0f);
    std::size_t out = first;
    for (std::size_t i = first; i < plan.particles.size(); ++i) {
        const std::size_t k = i - first;
        const float own = glm::mix(1.0f, keep, clamp01(2.0f * shares[k] / kBigParticle - 1.0f));
        BillboardInstance b = plan.particles[i];
        if (own < 1.0f) {
            const float shown = clamp01((own - marks[k]) / (kFadeBand * (1.0f - own)) + 0.5f);
            if (shown <= 0.0f) continue;
            b.color.a = shown * (1.0f - std::pow(1.0f - std::min(b.color.a, 1.0f), 1.0f / own));
        }
        plan.particles[out++] = b;
    }
    plan.particles.resize(out);
}

}  // namespace

void FramePlan::clear() {
    instances.clear();
    shadows.clear();
    particles.clear();
    passes.clear();
    overlay = nullptr;
    overlayBatches.clear();
    overlayCoversBottom = 0.0f;
    stats = {};
}

Vec4 fogPlane(const Mat4& view, float fogStart, float fogEnd) {
    // The view looks down its -z: the depth of a point is minus its view z, the third
    // row of the view matrix (glm stores columns).
    const Vec4 depth(-view[0][2], -view[1][2], -view[2][2], -view[3][2]);
    const float span = std::max(fogEnd - fogStart, 0.001f);
    return (depth - Vec4(0.0f, 0.0f, 0.0f, fogStart)) / span;
}

bool opaqueRect(const ui::UiDrawList& list, std::uint32_t first, Vec2& lo, Vec2& hi) {
    if (first + 6 > list.indices.size()) return false;
    lo = Vec2(std::numeric_limits<float>::max());
    hi = Vec2(std::numeric_limits<float>::lowest());
    for (std::uint32_t k = first; k < first + 6; ++k) {
        if (list.indices[k] >= list.vertices.size()) return false;
        const ui::UiVertex& v = list.vertices[list.indices[k]];
        if ((v.rgba >> 24) != 0xFF) return false;
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    if (!(hi.x > lo.x && hi.y > lo.y)) return false;
    // The two triangles must fill the box of their corners: each one three corners of
    // it, and the corners they leave out opposite each other (the two halves of one
    // diagonal). Corners are numbered round the box: 0 1 2 3.
    int missing[2] = {-1, -1};
    for (int t = 0; t < 2; ++t) {
        unsigned corners = 0;
        for (std::uint32_t k = first + 3 * t; k < first + 3 * t + 3; ++k) {
            const Vec2 p = list.vertices[list.indices[k]].position;
            const bool right = p.x == hi.x, top = p.y == hi.y;
            if ((!right && p.x != lo.x) || (!top && p.y != lo.y)) corners = 0xF0;
            corners |= 1u << (top ? (right ? 2 : 3) : (right ? 1 : 0));
        }
        for (int m = 0; m < 4; ++m)
            if (corners == (0xFu & ~(1u << m))) missing[t] = m;
    }
    return missing[0] >= 0 && missing[1] >= 0 && (missing[0] ^ missing[1]) == 2;
}

float opaqueBottomStrip(const ui::UiDrawList& list) {
    float covered = 0.0f;
    for (const ui::UiDrawCommand& c : list.commands) {
        // A texture may have holes; only plain colour is known to cover.
        if (c.texture) continue;
        for (std::uint32_t i = c.firstIndex; i + 6 <= c.firstIndex + c.indexCount; i += 6) {
            Vec2 lo, hi;
            if (!opaqueRect(list, i, lo, hi)) continue;
            if (lo.x > 0.0f || hi.x < kReferenceWidth || lo.y > 0.0f) continue;
            covered = std::max(covered, hi.y);
        }
    }
    return covered;
}

void buildFramePlan(const World& world, const ui::UiDrawList* overlay, FramePlan& plan,
                    const PoseBlend& poses) {
    plan.clear();
    plan.settings = RenderSettings::current();
    const RenderLists& lists = renderLists(&world);
    if (const Light* light = lists.lights.empty() ? nullptr : lists.lights.front()) {
        plan.lightDirection = light->direction();
        plan.lightColor = light->color * light->intensity;
    } else {
        plan.lightDirection = glm::normalize(plan.settings.fallbackLightDirection);
        plan.lightColor = plan.settings.fallbackLightColor;
    }

    std::vector<const Camera*> cameras(lists.cameras.begin(), lists.cameras.end());
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });

    std::vector<Item> ground, opaque, transparent;
    std::vector<bool> seen(lists.meshRenderers.size(), false);
    for (const Camera* camera : cameras) {
        CameraPass pass;
        pass.view = camera->viewMatrix();
        pass.projection = camera->projectionMatrix();
        pass.cameraPosition = camera->transform().position();
        Vec3 forward = camera->transform().forward();
        if (poses.history) {
            // The camera moved by C is seen through view * inverse(C).
            const Mat4 c = poses.history->correction(camera->transform(), poses.blend);
            pass.view = pass.view * glm::inverse(c);
            pass.cameraPosition = Vec3(c * Vec4(pass.cameraPosition, 1.0f));
            forward = glm::normalize(Vec3(c * Vec4(forward, 0.0f)));
        }
        pass.fogPlane = fogPlane(pass.view, plan.settings.fogStart, plan.settings.fogEnd);
        pass.pixelRect = camera->pixelRect();
        pass.clearColor = camera->backgroundColor;
        const Frustum frustum(pass.projection * pass.view);

        ground.clear();
        opaque.clear();
        transparent.clear();
        pass.firstShadow = static_cast<std::uint32_t>(plan.shadows.size());
        for (std::size_t i = 0; i < lists.meshRenderers.size(); ++i) {
            const MeshRenderer* r = lists.meshRenderers[i];
            if (!r->mesh() || r->mesh()->indices().empty()) continue;
            const Mat4 model = poses.history
                                   ? poses.history->correction(r->transform(), poses.blend) *
                                         r->transform().localToWorldMatrix()
                                   : r->transform().localToWorldMatrix();
            const Bounds& b = r->mesh()->bounds();
            const Vec3 centre = Vec3(model * Vec4(b.center(), 1.0f));
            const float radius = glm::length(b.size()) * 0.5f * maxScale(model);
            const Material& material = r->drawnMaterial();
            if (r->castShadow) {
                const float shadowR =
                    r->shadowRadius > 0.0f
                        ? r->shadowRadius
                        : 0.8f * std::max(b.size().x * glm::length(Vec3(model[0])),
                                          b.size().z * glm::length(Vec3(model[2])));
                const Vec3 at(centre.x, plan.settings.shadowHeight, centre.z);
                if (frustum.sphereVisible(at, shadowR)) {
                    const float alpha = plan.settings.shadowStrength *
                                        (material.shader().transparent() ? material.color.a : 1.0f);
                    plan.shadows.push_back(MeshInstance{
                        glm::scale(glm::translate(Mat4(1.0f), at), Vec3(shadowR, 1.0f, shadowR)),
                        Vec4(0.0f, 0.0f, 0.0f, alpha)});
                }
            }
            if (!frustum.sphereVisible(centre, radius)) continue;
            seen[i] = true;
            Item item{r,
                      &material.shader(),
                      model,
                      material.color,
                      glm::dot(centre - pass.cameraPosition, forward),
                      radius};
            if (material.shader().groundLayer()) {
                ground.push_back(item);
                pass.groundTop = std::max(pass.groundTop, worldTop(model, b));
            } else {
                (material.shader().transparent() ? transparent : opaque).push_back(item);
            }
        }
        pass.shadowCount = static_cast<std::uint32_t>(plan.shadows.size()) - pass.firstShadow;
        appendBatches(ground, BatchOrder::AsShown, pass.ground, plan);
        appendBatches(opaque, BatchOrder::Grouped, pass.opaque, plan);
        appendBatches(transparent, BatchOrder::BackToFront, pass.transparent, plan);

        pass.firstParticle = static_cast<std::uint32_t>(plan.particles.size());
        planParticles(lists, frustum, pass.projection * pass.view, pass.projection, plan);
        pass.particleCount = static_cast<std::uint32_t>(plan.particles.size()) - pass.firstParticle;

        plan.stats.drawCalls +=
            static_cast<int>(pass.ground.size() + pass.opaque.size() + pass.transparent.size()) +
            (pass.shadowCount ? 1 : 0) + (pass.particleCount ? 1 : 0);
        plan.stats.triangles +=
            kDiscTriangles * static_cast<std::int64_t>(pass.shadowCount + pass.particleCount);
        plan.stats.shadows += static_cast<int>(pass.shadowCount);
        plan.stats.particles += static_cast<int>(pass.particleCount);
        plan.passes.push_back(std::move(pass));
    }
    plan.stats.culled = static_cast<int>(std::count(seen.begin(), seen.end(), false));

    // The overlay: runs of commands with one texture and back-to-back indices merge;
    // an opaque plain rectangle is a batch of its own, at its place in the order, which
    // the backend may fill without shading or blending.
    plan.overlay = overlay;
    if (overlay) {
        auto append = [&](const ui::UiTexture* texture, std::uint32_t first, std::uint32_t count) {
            if (count == 0) return;
            if (!plan.overlayBatches.empty()) {
                OverlayBatch& last = plan.overlayBatches.back();
                if (!last.fill && last.texture == texture &&
                    last.firstIndex + last.indexCount == first) {
                    last.indexCount += count;
                    return;
                }
            }
            plan.overlayBatches.push_back(OverlayBatch{texture, first, count});
        };
        for (const ui::UiDrawCommand& c : overlay->commands) {
            const std::uint32_t end = c.firstIndex + c.indexCount;
            std::uint32_t run = c.firstIndex;
            for (std::uint32_t i = c.firstIndex; !c.texture && i + 6 <= end;) {
                OverlayBatch fill{nullptr, i, 6, true};
                bool flat = opaqueRect(*overlay, i, fill.fillMin, fill.fillMax);
                fill.fillRgba = flat ? overlay->vertices[overlay->indices[i]].rgba : 0u;
                for (std::uint32_t k = i + 1; flat && k < i + 6; ++k)
                    flat = overlay->vertices[overlay->indices[k]].rgba == fill.fillRgba;
                if (!flat) {
                    i += 3;
                    continue;
                }
                append(nullptr, run, i - run);
                plan.overlayBatches.push_back(fill);
                i += 6;
                run = i;
            }
            append(c.texture, run, end - run);
        }
        plan.overlayCoversBottom = opaqueBottomStrip(*overlay);
        plan.stats.drawCalls += static_cast<int>(plan.overlayBatches.size());
        for (const OverlayBatch& b : plan.overlayBatches)
            plan.stats.triangles += b.indexCount / 3;
    }
}

}  // namespace engine
