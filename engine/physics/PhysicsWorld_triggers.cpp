// The loose triggers of PhysicsWorld: triggers that belong to no body never enter
// Bullet (see "Loose triggers" in PhysicsWorld.h). After Bullet's step each is tested
// against the boxes of the colliders on bodies near it, filed in two probe grids
// (ProbeGrid.h): the boxes at rest, refiled only when that set changes, and the moving
// ones, filed afresh each step.
//   collectLooseContacts   this step's touches as pairs, sorted by key
//   addLooseHits           a ray against every loose trigger's box
// The sync that lists and boxes them is the Bullet bridge's (PhysicsWorld_bullet.cpp).

#include <algorithm>

#include "engine/physics/PhysicsWorld_shared.h"

namespace engine::detail {

// ---- contacts -----------------------------------------------------------------------------

void PhysicsWorld::collectLooseContacts(std::vector<std::pair<PairKey, Pair>>& found) {
    // The boxes of every collider on a body, as this step's sync left them: the poses
    // Bullet's own contact tests used. Boxes that did not move since the last step (the
    // buildings) stay filed in their own grid, refiled only when that set changes; the
    // few that move (the cars) are filed afresh each step.
    m_restingNow.clear();
    m_moving.clear();
    m_movingBoxes.clear();
    for (ColliderSlot* c : m_onBody) {
        if (c->childIndex < 0 && !c->object) continue;
        if (c->boxValid && c->boxSync == c->fullSyncs) {
            m_restingNow.push_back(c->id);
            continue;
        }
        c->box = orientedBox(fromBt(c->worldPose.getOrigin()), fromBt(c->worldPose.getRotation()),
                             c->halfExtents);
        c->boxValid = true;
        c->boxSync = c->fullSyncs;
        m_moving.push_back(c);
        m_movingBoxes.push_back(c->box);
    }
    if (m_loose.empty()) return;
    if (m_restingNow != m_restingIds) {
        m_restingIds = m_restingNow;
        m_resting.clear();
        m_restingBoxes.clear();
        for (ColliderSlot* c : m_onBody)
            if (std::binary_search(m_restingIds.begin(), m_restingIds.end(), c->id)) {
                m_resting.push_back(c);
                m_restingBoxes.push_back(c->box);
            }
        m_restingGrid.build(m_restingBoxes);
    }
    m_movingGrid.build(m_movingBoxes);

    // Every touch as a key and two slots first, sorted while they are small; the pairs
    // are made from them in key order.
    m_looseTouches.clear();
    const bool packed = m_nextId <= (std::uint64_t{1} << 32);
    const Vec3 reach(kTouchDistance);
    for (std::size_t t = 0; t < m_loose.size(); ++t) {
        const Bounds& bounds = m_looseBounds[t];
        auto meet = [&](ColliderSlot& probe) {
            const OrientedBox& other = probe.box;
            if (!boundsTouch(bounds.lo, bounds.hi, other, kTouchDistance)) return;
            ColliderSlot& trigger = *m_loose[t];
            if (!boxesTouch(trigger.box, other, kTouchDistance)) return;
            const std::uint64_t id = trigger.id;
            const PairKey key = id < probe.id ? PairKey{id, probe.id} : PairKey{probe.id, id};
            m_looseTouches.push_back({packed ? key.first << 32 | key.second : 0, &trigger, &probe});
        };
        m_restingGrid.forEachNear(bounds.lo - reach, bounds.hi + reach, [&](int index) {
            meet(*m_resting[static_cast<std::size_t>(index)]);
        });
        m_movingGrid.forEachNear(bounds.lo - reach, bounds.hi + reach, [&](int index) {
            meet(*m_moving[static_cast<std::size_t>(index)]);
        });
    }
    // A crowd keeps thousands of touches a step: one number a touch sorts faster than
    // two, and every key is another pair, so both orders are the same one.
    if (packed)
        std::sort(m_looseTouches.begin(), m_looseTouches.end(),
                  [](const LooseTouch& a, const LooseTouch& b) { return a.order < b.order; });
    else
        std::sort(m_looseTouches.begin(), m_looseTouches.end(),
                  [](const LooseTouch& a, const LooseTouch& b) { return a.key() < b.key(); });

    // A pair that went on from the last step takes over that step's handles (the same
    // two colliders: ids are never given out twice), sparing two reference counts on
    // memory the step has not touched; reportContacts reads no pair that went on.
    found.reserve(found.size() + m_looseTouches.size());
    auto last = m_touching.begin();
    for (const LooseTouch& touch : m_looseTouches) {
        const PairKey key = touch.key();
        const ColliderSlot& trigger = *touch.trigger;
        const ColliderSlot& probe = *touch.probe;
        const OrientedBox& box = trigger.box;
        const OrientedBox& other = probe.box;
        const bool looseFirst = trigger.id < probe.id;
        const ColliderSlot& side0 = looseFirst ? trigger : probe;
        const ColliderSlot& side1 = looseFirst ? probe : trigger;
        Pair& pair = found.emplace_back(key, Pair{}).second;
        while (last != m_touching.end() && last->first < key)
            ++last;
        if (last != m_touching.end() && last->first == key) {
            pair.side[0] = std::move(last->second.side[0]);
            pair.side[1] = std::move(last->second.side[1]);
        } else {
            pair.side[0] = side0.collider;
            pair.side[1] = side1.collider;
        }
        pair.id[0] = side0.id;
        pair.id[1] = side1.id;
        pair.trigger = true;
        // Trigger calls carry no point or normal; these are for the inspector.
        pair.point = (glm::max(box.lo, other.lo) + glm::min(box.hi, other.hi)) * 0.5f;
        const Vec3 apart = (looseFirst ? box.center - other.center : other.center - box.center);
        const float length = glm::length(apart);
        pair.normalTowardSide0 = length > 1e-6f ? apart / length : Vec3(0.0f, 1.0f, 0.0f);
        pair.velocity[looseFirst ? 0 : 1] = Vec3(0.0f);
        pair.velocity[looseFirst ? 1 : 0] = fromBt(probe.body->body->getLinearVelocity());
    }
}

// ---- queries ------------------------------------------------------------------------------

void PhysicsWorld::addLooseHits(Vec3 origin, Vec3 unit, float length,
                                std::vector<std::pair<RaycastHit, std::uint64_t>>& out) const {
    const Vec3 end = origin + unit * length;
    const Vec3 lo = glm::min(origin, end), hi = glm::max(origin, end);
    // Every loose trigger's bounds, side by side: only the few boxes they let through
    // are read from their slots.
    for (std::size_t t = 0; t < m_loose.size(); ++t) {
        const Bounds& bounds = m_looseBounds[t];
        if (bounds.lo.x > hi.x || bounds.hi.x < lo.x || bounds.lo.y > hi.y || bounds.hi.y < lo.y ||
            bounds.lo.z > hi.z || bounds.hi.z < lo.z)
            continue;
        const ColliderSlot* c = m_loose[t];
        const std::optional<RayEntry> entry = rayEntersBox(c->box, origin, unit, length);
        if (!entry) continue;
        RaycastHit hit;
        hit.collider = c->collider;
        hit.gameObject = &c->collider->gameObject();
        hit.distance = entry->distance;
        hit.point = origin + unit * entry->distance;
        hit.normal = entry->normal;
        out.emplace_back(hit, c->id);
    }
}

}  // namespace engine::detail
