/*
 * Turns a camera's transform and lens fields into matrices, and uses them to convert between world
 * points and reference-screen pixels. Both conversions read placement(), which rebuilds its
 * matrices through viewMatrix() and projectionMatrix() once the transform's stamp or a lens field
 * differs. OnEnable and OnDisable enter and remove the camera in its world's render list, from
 * which main() picks.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

Camera* Camera::main() {
    Engine* e = Engine::currentOrNull();
    if (!e) return nullptr;
    const auto& cameras = renderLists(&e->world()).cameras;
    for (Camera* c : cameras)
        if (c->gameObject().compareTag("MainCamera")) return c;
    return cameras.empty() ? nullptr : cameras.front();
}

Vec4 Camera::pixelRect() const {
    return {rect.x * kReferenceWidth, rect.y * kReferenceHeight, rect.z * kReferenceWidth,
            rect.w * kReferenceHeight};
}

float Camera::aspect() const {
    const Vec4 r = pixelRect();
    // A rect of no height gives 1 instead of a division by zero.
    return r.w > 0.0f ? r.z / r.w : 1.0f;
}

Mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    // Our view space has +z forward; GL's looks down -z, so mirror z.
    const Mat4 cameraToWorld =
        glm::translate(Mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    // The mirror acts after the inverse: a point 5 units ahead has z = 5 in camera space and -5 in
    // view space.
    return glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(cameraToWorld);
}

Mat4 Camera::projectionMatrix() const {
    return glm::perspective(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

const Camera::Placement& Camera::placement() const {
    Placement& p = m_placement;
    const std::uint64_t stamp = transform().chainStamp();
    const Lens lens{fieldOfView, nearClipPlane, farClipPlane, rect};
    // A new field that shapes either matrix must join Lens, or changing it would leave stale
    // matrices here.
    if (p.valid && p.stamp == stamp && p.lens == lens) return p;
    p.valid = true;
    p.stamp = stamp;
    p.lens = lens;
    p.viewProjection = projectionMatrix() * viewMatrix();
    p.inverseViewProjection = glm::inverse(p.viewProjection);
    p.position = transform().position();
    p.forward = transform().forward();
    return p;
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
    const Placement& p = placement();
    const Vec4 clip = p.viewProjection * Vec4(world, 1.0f);
    const float distance = glm::dot(world - p.position, p.forward);
    const Vec4 r = pixelRect();
    // Near the camera's own plane w approaches 0, so the rect's centre stands in for the divide.
    // Points behind have negative w and come out mirrored; the sign of z tells them apart.
    if (std::abs(clip.w) < 1e-6f) return {r.x + r.z * 0.5f, r.y + r.w * 0.5f, distance};
    const Vec2 ndc = Vec2(clip) / clip.w;
    return {r.x + (ndc.x * 0.5f + 0.5f) * r.z, r.y + (ndc.y * 0.5f + 0.5f) * r.w, distance};
}

Ray Camera::screenPointToRay(Vec2 screen) const {
    const Vec4 r = pixelRect();
    const Vec2 ndc((screen.x - r.x) / r.z * 2.0f - 1.0f, (screen.y - r.y) / r.w * 2.0f - 1.0f);
    const Mat4& inv = placement().inverseViewProjection;
    // Unprojects the pixel at GL's near (-1) and far (1) depths, so the ray starts on the near
    // plane, not at the camera's position.
    Vec4 nearP = inv * Vec4(ndc, -1.0f, 1.0f), farP = inv * Vec4(ndc, 1.0f, 1.0f);
    nearP /= nearP.w;
    farP /= farP.w;
    return {Vec3(nearP), glm::normalize(Vec3(farP - nearP))};
}

void Camera::OnEnable() {
    detail::addUnique(renderLists(gameObject().world()).cameras, this);
}
void Camera::OnDisable() {
    detail::removeItem(renderLists(gameObject().world()).cameras, this);
}

void Camera::reflect(Fields& f) {
    f.add("fieldOfView", fieldOfView);
    f.add("nearClipPlane", nearClipPlane);
    f.add("farClipPlane", farClipPlane);
    f.add("backgroundColor", backgroundColor);
    f.add("rect", rect);
    f.add("depth", depth);
}

}  // namespace engine
