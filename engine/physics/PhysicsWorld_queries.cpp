// The ray casts of PhysicsWorld.
//   raycastAll       Bullet's ray test after a sync, the loose triggers' hits merged in
//   raycastTagged    the same test for the colliders of objects with one tag, with no
//                    sync while those colliders are as the last sync left them
// Both gather every hit Bullet reports (the ray is never shortened) and sort them by
// distance, a tie to the collider switched on first.

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld_shared.h"

namespace engine::detail {
namespace {

// Every hit Bullet finds on the segment, unsorted.
struct AllHits : btCollisionWorld::RayResultCallback {
    struct Raw {
        const btCollisionObject* object;
        int child;
        btScalar fraction;
        btVector3 normal;
    };
    std::vector<Raw> raw;

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r,
                             bool normalInWorldSpace) override {
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        const btVector3 n =
            normalInWorldSpace
                ? r.m_hitNormalLocal
                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        raw.push_back({r.m_collisionObject, child, r.m_hitFraction, n});
        return m_closestHitFraction;  // stays 1: keep every hit
    }
};

// Only the objects that hold a collider of an object with the tag reach the narrow
// phase: a standalone collider's own, or a body with such a part.
struct TaggedHits : AllHits {
    std::string_view tag;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!AllHits::needsCollision(proxy)) return false;
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const auto tagged = [&](const ColliderSlot* c) {
            return c && c->collider && c->collider->gameObject().compareTag(tag);
        };
        if (object->getUserIndex() == kOwnerCollider)
            return tagged(static_cast<const ColliderSlot*>(object->getUserPointer()));
        if (object->getUserIndex() != kOwnerBody) return false;
        const auto& parts = static_cast<const BodySlot*>(object->getUserPointer())->children;
        return std::any_of(parts.begin(), parts.end(), tagged);
    }
};

// Whether syncBody would find a kinematic body as its last sync left it: the same
// settings, and neither its transform nor any part's newer than that sync. `known` is
// a transform whose chain stamp is `knownStamp` (a part on the body's own object).
bool bodyAsSynced(const BodySlot& b, const Transform& known, std::uint64_t knownStamp) {
    const Rigidbody& rb = *b.rigidbody;
    if (b.rebuild || !b.body || !b.kinematic || rb.isKinematic != b.kinematic ||
        rb.mass != b.mass || rb.useGravity != b.useGravity ||
        rb.freezeRotation != b.freezeRotation || b.syncedStamp == 0)
        return false;
    const auto stampOf = [&](const Transform& t) {
        return &t == &known ? knownStamp : t.chainStamp();
    };
    if (stampOf(rb.transform()) > b.syncedStamp) return false;
    return std::all_of(b.children.begin(), b.children.end(), [&](const ColliderSlot* c) {
        return c && c->collider && stampOf(c->collider->transform()) <= b.syncedStamp;
    });
}

}  // namespace

std::vector<RaycastHit> PhysicsWorld::raycastAll(Vec3 origin, Vec3 direction, float length,
                                                 bool triggers) {
    const float dirLength = glm::length(direction);
    if (!(length > 0.0f) || !(dirLength > 1e-8f)) return {};
    if (triggers)
        syncFromTransforms(true);
    else
        syncBulletSide();
    return castRay(origin, direction / dirLength, length, triggers, {});
}

std::vector<RaycastHit> PhysicsWorld::raycastTagged(Vec3 origin, Vec3 direction, float length,
                                                    std::string_view tag) {
    const float dirLength = glm::length(direction);
    if (tag.empty() || !(length > 0.0f) || !(dirLength > 1e-8f)) return {};
    // Synced for it only when a tagged collider changed since the last sync (a post
    // put up, a building moved by game code): the others' hits are not wanted.
    if (!taggedAsLastSynced(tag)) syncBulletSide();
    return castRay(origin, direction / dirLength, length, false, tag);
}

std::vector<RaycastHit> PhysicsWorld::castRay(Vec3 origin, Vec3 unit, float length, bool triggers,
                                              std::string_view tag) const {
    TaggedHits tagged;
    AllHits all;
    tagged.tag = tag;
    AllHits& callback = tag.empty() ? all : tagged;
    m_world->rayTest(toBt(origin), toBt(origin + unit * length), callback);

    struct Sorted {
        RaycastHit hit;
        std::uint64_t id;
    };
    std::vector<Sorted> sorted;
    for (const auto& r : callback.raw) {
        ColliderSlot* slot = colliderOf(r.object, r.child);
        if (!slot || (!triggers && slot->trigger)) continue;
        if (!tag.empty() && !slot->collider->gameObject().compareTag(tag)) continue;
        RaycastHit hit;
        hit.collider = slot->collider;
        hit.gameObject = &slot->collider->gameObject();
        hit.rigidbody = slot->body ? slot->body->rigidbody : nullptr;
        hit.distance = r.fraction * length;
        hit.point = origin + unit * hit.distance;
        btVector3 normal = r.normal;
        hit.normal = fromBt(normal.safeNormalize());
        sorted.push_back({hit, slot->id});
    }
    std::vector<std::pair<RaycastHit, std::uint64_t>> loose;
    if (triggers) addLooseHits(origin, unit, length, loose);
    for (const auto& [hit, id] : loose)
        sorted.push_back({hit, id});
    std::sort(sorted.begin(), sorted.end(), [](const Sorted& a, const Sorted& b) {
        return a.hit.distance != b.hit.distance ? a.hit.distance < b.hit.distance : a.id < b.id;
    });
    std::vector<RaycastHit> hits;
    hits.reserve(sorted.size());
    for (const auto& s : sorted)
        hits.push_back(s.hit);
    return hits;
}

// Whether the sync before a query would change nothing Bullet holds for a collider of
// an object tagged `tag`: each is a solid or trigger box whose kind, shape and
// transforms are as at its last sync, on no body or on a kinematic body whose settings,
// transform and every compound part are as at its last sync. The tests are the sync's own ways of
// finding a slot unchanged (syncCollider, syncBody), read without changing anything.
bool PhysicsWorld::taggedAsLastSynced(std::string_view tag) const {
    if (m_bodiesChanged) return false;
    // A collider switched on since the last full sync joins Bullet at the next sync
    // unless it is a trigger of no body; the body it joins rebuilds its compound.
    for (const ColliderSlot* c : m_unattached)
        if (!c->collider->isTrigger || c->collider->gameObject().getComponentInParent<Rigidbody>())
            return false;
    // A body's parts come one after another in the list (switched on together), so
    // each body is looked at once, for its first tagged part.
    const BodySlot* lastBody = nullptr;
    for (const ColliderSlot* c : m_bulletSide) {
        const Collider* collider = c->collider;
        if (!collider || !collider->gameObject().compareTag(tag)) continue;
        const bool trigger = collider->isTrigger;
        const BodySlot* body = c->body;
        if (trigger && !body) return false;  // would leave Bullet
        const bool sameKind =
            body && !trigger
                ? !c->object && !c->trigger && c->childIndex >= 0 && !body->rebuild
                : c->object && trigger == c->trigger && (body != nullptr) == c->standaloneOnBody;
        if (!sameKind || !(collider->shape() == c->syncedShape)) return false;
        const Transform& own = collider->transform();
        const std::uint64_t stamp = own.chainStamp();
        if (stamp > c->syncedStamp) return false;
        if (!body || trigger || body == lastBody) continue;
        lastBody = body;
        if (!bodyAsSynced(*body, own, stamp)) return false;
    }
    return true;
}

}  // namespace engine::detail
