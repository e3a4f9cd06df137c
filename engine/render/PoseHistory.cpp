/*
 * Keeps one world pose per transform address and turns it into a matrix that shifts the current
 * pose back towards the kept one. Each keep() replaces the whole map.
 */
#include "engine/render/PoseHistory.h"

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

void PoseHistory::keep(const World& world) {
    m_poses.clear();
    const RenderLists& lists = renderLists(&world);
    auto add = [&](const Transform& t) { m_poses[&t] = Pose{t.position(), t.rotation()}; };
    for (const MeshRenderer* r : lists.meshRenderers)
        add(r->transform());
    for (const Camera* c : lists.cameras)
        add(c->transform());
}

Mat4 PoseHistory::correction(const Transform& t, float blend) const {
    if (blend >= 1.0f) return Mat4(1.0f);
    const auto it = m_poses.find(&t);
    if (it == m_poses.end()) return Mat4(1.0f);
    const Pose& before = it->second;
    const Vec3 position = t.position();
    const Quat rotation = t.rotation();
    if (before.position == position && before.rotation == rotation) return Mat4(1.0f);
    if (glm::length(position - before.position) > kJumpDistance) return Mat4(1.0f);
    const Vec3 at = glm::mix(before.position, position, blend);
    const Quat turned = glm::slerp(before.rotation, rotation, blend);
    // Read from the right: the current position goes to the origin, the turn from current to
    // blended rotation is applied there, and the result moves to the blended position. Going from
    // x = 0 to x = 4 with blend 0.25, the transform's own point lands at x = 1.
    return glm::translate(Mat4(1.0f), at) * glm::mat4_cast(turned * glm::inverse(rotation)) *
           glm::translate(Mat4(1.0f), -position);
}

}  // namespace engine
