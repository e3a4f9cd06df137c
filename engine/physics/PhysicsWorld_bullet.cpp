// The Bullet bridge of PhysicsWorld: everything that puts our colliders and bodies
// into Bullet and reads them back.
//   lifetime, registration     the Bullet world; slots coming and going
//   transforms -> Bullet       the sync before a step or a query; body rebuilds
//   the step's Bullet phases   still objects to sleep, velocities and forces, poses back
//   contacts                   Bullet's manifolds as pairs, the loose triggers' merged in
// The loose triggers (no Bullet object, the probe grid) are in PhysicsWorld_triggers.cpp;
// the step's order and the contact reports in PhysicsWorld.cpp; the ray casts in
// PhysicsWorld_queries.cpp.

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld_shared.h"

namespace engine::detail {
namespace {

constexpr int kGroupDynamic = btBroadphaseProxy::DefaultFilter;
constexpr int kGroupStatic = btBroadphaseProxy::StaticFilter;
constexpr int kGroupKinematic = btBroadphaseProxy::KinematicFilter;
constexpr int kMaskAll = btBroadphaseProxy::AllFilter;
constexpr int kMaskNotStatic = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;

// Smaller boxes would turn inside out once Bullet takes its collision margin off.
constexpr float kMinHalfExtent = 0.001f;
constexpr btScalar kBoxMargin = 0.04f;

// How far ahead of the slot it works on the sync asks for the memory of the slots, their
// colliders and their objects.
constexpr std::size_t kSlotsAhead = 24, kCollidersAhead = 12, kObjectsAhead = 5;

bool samePose(const btTransform& a, const btTransform& b) {
    return a.getOrigin() == b.getOrigin() && a.getBasis()[0] == b.getBasis()[0] &&
           a.getBasis()[1] == b.getBasis()[1] && a.getBasis()[2] == b.getBasis()[2];
}

bool nearPose(const btTransform& a, const btTransform& b) {
    constexpr btScalar eps = 1e-6f;
    if ((a.getOrigin() - b.getOrigin()).length2() > eps * eps) return false;
    for (int r = 0; r < 3; ++r)
        if ((a.getBasis()[r] - b.getBasis()[r]).length2() > eps * eps) return false;
    return true;
}

std::unique_ptr<btBoxShape> makeBox(Vec3 half) {
    auto box = std::make_unique<btBoxShape>(toBt(half));
    // Thin boxes get a thinner margin so their inner box does not go negative.
    const float smallest = std::min({half.x, half.y, half.z});
    box->setMargin(std::min(kBoxMargin, smallest * 0.5f));
    return box;
}

}  // namespace

PhysicsWorld::PhysicsWorld() {
    m_world = std::make_unique<btDiscreteDynamicsWorld>(&m_dispatcher, &m_broadphase, &m_solver,
                                                        &m_configuration);
    m_world->setGravity(toBt(m_gravity));
    // Bounding boxes of objects that moved are refreshed by the sync itself.
    m_world->setForceUpdateAllAabbs(false);
}

PhysicsWorld::~PhysicsWorld() {
    for (auto& c : m_colliders) {
        dropStandalone(*c);
        if (!c->collider) continue;
        c->collider->m_slot = nullptr;
        c->collider->m_physics = nullptr;
    }
    for (auto& b : m_bodies) {
        if (b->body) m_world->removeRigidBody(b->body.get());
        b->rigidbody->m_slot = nullptr;
        b->rigidbody->m_physics = nullptr;
    }
    m_colliders.clear();
    m_bodies.clear();
    m_world.reset();
}

void PhysicsWorld::setGravity(Vec3 gravity) {
    m_gravity = gravity;
    m_world->setGravity(toBt(gravity));
    for (auto& b : m_bodies)
        b->rebuild = true;
}

// ---- registration -----------------------------------------------------------------------

void PhysicsWorld::addCollider(Collider* collider) {
    if (collider->m_slot) return;
    ColliderSlot* slot = m_colliderSlots.take();
    slot->collider = collider;
    slot->id = m_nextId++;
    collider->m_slot = slot;
    collider->m_physics = this;
    m_unattached.push_back(slot);  // its body is looked up at the next sync
    m_colliders.push_back(slot);
}

void PhysicsWorld::removeCollider(Collider* collider) {
    ColliderSlot* slot = collider->m_slot;
    if (!slot) return;
    dropStandalone(*slot);
    if (slot->body && slot->childIndex >= 0) {
        slot->body->rebuild = true;
        slot->body->children[static_cast<std::size_t>(slot->childIndex)] = nullptr;
    }
    // Its pairs stay listed until the next report, which drops them without a call
    // (their ids no longer take part), and its slot is cleared out at the next sync:
    // a crowd of walkers stepping in and out of the pool costs no walk over the lists
    // for each one.
    collider->m_slot = nullptr;
    collider->m_physics = nullptr;
    slot->collider = nullptr;
    ++m_removedColliders;
    std::erase(m_unattached, slot);
}

void PhysicsWorld::addBody(Rigidbody* body) {
    if (body->m_slot) return;
    auto slot = std::make_unique<BodySlot>();
    slot->rigidbody = body;
    slot->id = m_nextId++;
    body->m_slot = slot.get();
    body->m_physics = this;
    m_bodies.push_back(std::move(slot));
    m_bodiesChanged = true;
}

void PhysicsWorld::removeBody(Rigidbody* body) {
    BodySlot* slot = body->m_slot;
    if (!slot) return;
    if (slot->body) m_world->removeRigidBody(slot->body.get());
    for (auto& c : m_colliders)
        if (c->body == slot) {
            c->body = nullptr;
            c->childIndex = -1;
        }
    body->m_slot = nullptr;
    body->m_physics = nullptr;
    m_bodiesChanged = true;
    std::erase_if(m_bodies, [&](const auto& b) { return b.get() == slot; });
}

// ---- transforms -> Bullet ----------------------------------------------------------------

void PhysicsWorld::resolveAttachments() {
    auto attach = [](ColliderSlot& c) {
        Rigidbody* rb = c.collider->gameObject().getComponentInParent<Rigidbody>();
        BodySlot* body = rb ? rb->m_slot : nullptr;
        if (body == c.body) return;
        if (c.body) c.body->rebuild = true;
        if (body) body->rebuild = true;
        c.body = body;
        c.childIndex = -1;
    };
    // A body coming or going can change any collider's body; a collider coming (a
    // zombie stepping out of the pool) only its own.
    if (m_bodiesChanged) {
        for (auto& c : m_colliders)
            attach(*c);
    } else {
        for (ColliderSlot* c : m_unattached)
            attach(*c);
    }
    m_bodiesChanged = false;
    m_unattached.clear();
}

void PhysicsWorld::syncFromTransforms(bool forQuery) {
    if (m_removedColliders > 0) {
        std::erase_if(m_colliders, [&](ColliderSlot* c) {
            if (c->collider) return false;
            m_colliderSlots.give(c);
            return true;
        });
        m_removedColliders = 0;
    }
    resolveAttachments();
    m_syncStamp = Transform::latestStamp();
    m_loose.clear();
    m_looseBounds.clear();
    m_onBody.clear();
    m_standalone.clear();
    m_bulletSide.clear();
    // A crowd's slots, colliders and transforms lie all over the heap and the walk
    // reads each once: ask for them a few slots ahead, so the loads overlap.
    // Each step of the chain (slot, collider, object) is asked for once the step
    // before it has had time to arrive: a walker's sync is short, a miss is long.
    const std::size_t count = m_colliders.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i + kSlotsAhead < count) {
            // The two lines a walker's sync reads (ColliderSlot).
            const char* ahead = reinterpret_cast<const char*>(m_colliders[i + kSlotsAhead]);
            __builtin_prefetch(ahead);
            __builtin_prefetch(ahead + 64);
        }
        if (i + kCollidersAhead < count) m_colliders[i + kCollidersAhead]->collider->prefetch();
        if (i + kObjectsAhead < count)
            m_colliders[i + kObjectsAhead]->collider->gameObject().prefetch();
        ColliderSlot* c = m_colliders[i];
        syncCollider(*c, forQuery);
        // A loose slot has no body and no Bullet object: its lines past the box stay
        // unread.
        if (c->loose) {
            m_loose.push_back(c);
            m_looseBounds.push_back({c->box.lo, c->box.hi});
            continue;
        }
        if (c->body) m_onBody.push_back(c);
        if (c->object) m_standalone.push_back(c);
        m_bulletSide.push_back(c);
    }
    for (auto& b : m_bodies)
        syncBody(*b, forQuery);
}

void PhysicsWorld::syncBulletSide() {
    // A body come or gone may change any slot's kind.
    if (m_bodiesChanged) {
        syncFromTransforms(true);
        return;
    }
    // Colliders switched on since the last full sync (zombies back out of the pool)
    // come after every listed slot, as in m_colliders: those Bullet holds are synced
    // after the listed ones, as the full sync would, and listed; the loose ones wait
    // for the next full sync, no query without triggers sees them.
    m_fresh.assign(m_unattached.begin(), m_unattached.end());
    resolveAttachments();
    m_syncStamp = Transform::latestStamp();
    for (ColliderSlot* c : m_bulletSide)
        if (c->collider) syncCollider(*c, true);  // a switched-off one is cleared later
    for (ColliderSlot* c : m_fresh) {
        if (c->collider->isTrigger && !c->body) continue;
        syncCollider(*c, true);
        m_bulletSide.push_back(c);
    }
    for (auto& b : m_bodies)
        syncBody(*b, true);
}

void PhysicsWorld::syncCollider(ColliderSlot& slot, bool forQuery) {
    // A box that has not moved and is the same box, of the same kind, as at its last
    // sync (a building standing still, a parked car's trigger): nothing to do. A solid
    // part of a body whose compound is about to be rebuilt takes the full path.
    const bool trigger = slot.collider->isTrigger;
    const bool onBody = slot.body != nullptr;
    const Collider::Shape shape = slot.collider->shape();
    const bool loose = trigger && !onBody;
    const bool standalone = !onBody || trigger;
    const bool sameKind =
        loose        ? slot.loose
        : standalone ? slot.object && trigger == slot.trigger && onBody == slot.standaloneOnBody
                     : !slot.object && !slot.trigger && slot.childIndex >= 0 && !slot.body->rebuild;
    if (sameKind && shape == slot.syncedShape) {
        const Transform& transform = slot.collider->transform();
        const Transform::ChainStamps stamps = transform.chainStamps();
        if (stamps.any <= slot.syncedStamp) return;
        // A walker that only walked: its box moves, nothing else to work out.
        if (loose && moveLooseBox(slot, transform, stamps.turn)) return;
    }
    slot.syncedShape = shape;
    slot.syncedStamp = m_syncStamp;
    ++slot.fullSyncs;

    const Collider::WorldBox box = slot.collider->worldBox();
    const Vec3 half = glm::max(glm::abs(box.halfExtents), Vec3(kMinHalfExtent));
    if (loose) {
        // A walker turns seldom: a loose box that only moved keeps its axes and reach.
        const bool onlyMoved = slot.loose && slot.boxValid && box.rotation == slot.boxRotation &&
                               half == slot.halfExtents;
        if (!slot.loose) dropStandalone(slot);  // a loose slot has no Bullet object
        slot.childIndex = -1;
        slot.loose = true;
        slot.trigger = true;
        slot.standaloneOnBody = false;
        if (onlyMoved)
            moveBox(slot.box, box.center);
        else
            slot.box = orientedBox(box.center, box.rotation, half);
        slot.boxRotation = box.rotation;
        slot.halfExtents = half;
        slot.boxValid = true;
        slot.boxSync = slot.fullSyncs;
        const Transform::ChainStamps stamps = slot.collider->transform().chainStamps();
        slot.frameValid = stamps.depth <= 1;
        slot.turnStamp = stamps.turn;
        slot.offset = box.offset;
        return;  // Bullet never sees it, so no Bullet pose
    }
    slot.loose = false;
    slot.worldPose = btTransform(toBt(box.rotation), toBt(box.center));

    if (slot.body && !trigger) {
        // A solid part of its body: the body's compound holds it.
        dropStandalone(slot);
        if (slot.childIndex < 0 || half != slot.halfExtents || slot.trigger)
            slot.body->rebuild = true;
        slot.halfExtents = half;
        slot.trigger = false;
        return;
    }
    if (slot.body && slot.childIndex >= 0) slot.body->rebuild = true;  // turned trigger
    slot.childIndex = -1;

    if (!slot.object || half != slot.halfExtents || trigger != slot.trigger ||
        onBody != slot.standaloneOnBody) {
        dropStandalone(slot);
        slot.shape = makeBox(half);
        slot.object = std::make_unique<btCollisionObject>();
        slot.object->setCollisionShape(slot.shape.get());
        int flags =
            onBody ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        slot.object->setCollisionFlags(flags);
        if (onBody) slot.object->forceActivationState(DISABLE_DEACTIVATION);
        slot.object->setUserPointer(&slot);
        slot.object->setUserIndex(kOwnerCollider);
        slot.object->setWorldTransform(slot.worldPose);
        slot.appliedPose = slot.worldPose;
        m_world->addCollisionObject(slot.object.get(), onBody ? kGroupKinematic : kGroupStatic,
                                    onBody ? kMaskAll : kMaskNotStatic);
        slot.halfExtents = half;
        slot.trigger = trigger;
        slot.standaloneOnBody = onBody;
        return;
    }
    if (!samePose(slot.worldPose, slot.appliedPose)) {
        slot.object->setWorldTransform(slot.worldPose);
        slot.appliedPose = slot.worldPose;
        if (forQuery) m_world->updateSingleAabb(slot.object.get());
    }
}

bool PhysicsWorld::moveLooseBox(ColliderSlot& slot, const Transform& transform,
                                std::uint64_t turn) {
    if (!slot.frameValid || !slot.boxValid || turn > slot.turnStamp) return false;
    // Nothing up the chain turned, scaled or changed parents since the rebuild, so the
    // world rotation and scale are the products of the same numbers as then: the axes,
    // the half extents and the offset are too, and the centre is the rebuild's own sum,
    // the world position plus the offset.
    slot.syncedStamp = m_syncStamp;
    moveBox(slot.box, transform.position() + slot.offset);
    return true;
}

void PhysicsWorld::dropStandalone(ColliderSlot& slot) {
    if (!slot.object) return;
    m_world->removeCollisionObject(slot.object.get());
    slot.object.reset();
    slot.shape.reset();
}

void PhysicsWorld::syncBody(BodySlot& slot, bool forQuery) {
    Rigidbody& rb = *slot.rigidbody;
    const bool settingsChanged = slot.rebuild || rb.isKinematic != slot.kinematic ||
                                 rb.mass != slot.mass || rb.useGravity != slot.useGravity ||
                                 rb.freezeRotation != slot.freezeRotation;
    // A kinematic body (a building) that neither moved nor had a collider moved within
    // it since its last sync already has its pose in Bullet.
    if (!settingsChanged && slot.kinematic && slot.syncedStamp != 0 &&
        rb.transform().chainStamp() <= slot.syncedStamp &&
        std::all_of(slot.children.begin(), slot.children.end(), [&](const ColliderSlot* c) {
            return !c || c->collider->transform().chainStamp() <= slot.syncedStamp;
        }))
        return;
    slot.syncedStamp = m_syncStamp;
    ++slot.fullSyncs;
    const btTransform pose(toBt(rb.rotation()), toBt(rb.position()));
    if (settingsChanged) {
        rebuildBody(slot, pose);
        return;
    }
    // Colliders that moved within the body (a child object moved by game code).
    for (std::size_t i = 0; i < slot.children.size(); ++i) {
        ColliderSlot* child = slot.children[i];
        if (!child) continue;
        const btTransform local = pose.inverse() * child->worldPose;
        if (!nearPose(local, child->appliedPose)) {
            slot.shape->updateChildTransform(static_cast<int>(i), local, true);
            child->appliedPose = local;
        }
    }
    btRigidBody& body = *slot.body;
    if (slot.kinematic) {
        // Through the motion state, so the step works out the body's velocity from the
        // move; the world transform too, so ray casts before the step see it.
        slot.motion->setWorldTransform(pose);
        body.setWorldTransform(pose);
        if (forQuery) m_world->updateSingleAabb(&body);
        return;
    }
    if (rb.position() != slot.writtenPosition || rb.rotation() != slot.writtenRotation) {
        // Game code set the transform of a dynamic body: teleport, keep the velocity.
        body.setWorldTransform(pose);
        body.setInterpolationWorldTransform(pose);
        slot.motion->setWorldTransform(pose);
        body.activate(true);
        m_world->updateSingleAabb(&body);
        slot.writtenPosition = rb.position();
        slot.writtenRotation = rb.rotation();
    }
}

void PhysicsWorld::rebuildBody(BodySlot& slot, const btTransform& pose) {
    Rigidbody& rb = *slot.rigidbody;
    if (slot.body) m_world->removeRigidBody(slot.body.get());

    // The compound of the body's solid colliders, in the order they were switched on.
    slot.shape = std::make_unique<btCompoundShape>(false);
    slot.childShapes.clear();
    slot.children.clear();
    for (auto& c : m_colliders) {
        // A slot switched off since the last full sync is still listed, cleared.
        if (c->body != &slot || !c->collider) continue;
        if (c->collider->isTrigger) {
            c->childIndex = -1;
            continue;
        }
        c->childIndex = static_cast<int>(slot.children.size());
        c->appliedPose = pose.inverse() * c->worldPose;
        slot.childShapes.push_back(makeBox(c->halfExtents));
        slot.shape->addChildShape(c->appliedPose, slot.childShapes.back().get());
        slot.children.push_back(c);
    }
    const bool empty = slot.children.empty();
    btCollisionShape* shape =
        empty ? static_cast<btCollisionShape*>(&m_placeholderShape) : slot.shape.get();

    const bool kinematic = rb.isKinematic;
    if (!kinematic && !(rb.mass > 0.0f))
        logWarning("physics", "{}: a dynamic body needs a mass above 0 (has {}); using 1",
                   rb.gameObject().name(), rb.mass);
    const btScalar mass = kinematic ? 0.0f : (rb.mass > 0.0f ? rb.mass : 1.0f);
    btVector3 inertia(0, 0, 0);
    if (!kinematic) {
        if (empty)
            btBoxShape(btVector3(0.5f, 0.5f, 0.5f)).calculateLocalInertia(mass, inertia);
        else
            slot.shape->calculateLocalInertia(mass, inertia);
    }

    if (!slot.body) {
        slot.motion = std::make_unique<btDefaultMotionState>(pose);
        btRigidBody::btRigidBodyConstructionInfo info(mass, slot.motion.get(), shape, inertia);
        slot.body = std::make_unique<btRigidBody>(info);
        slot.body->setUserPointer(&slot);
        slot.body->setUserIndex(kOwnerBody);
    } else {
        slot.body->setCollisionShape(shape);
        slot.body->setMassProps(mass, inertia);
    }
    btRigidBody& body = *slot.body;
    slot.motion->setWorldTransform(pose);
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
    body.setFlags(BT_DISABLE_WORLD_GRAVITY);
    body.setDamping(0.0f, 0.0f);  // drag is ours (applyDynamics)
    int flags = body.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(flags);
    body.setAngularFactor(rb.freezeRotation ? 0.0f : 1.0f);
    body.updateInertiaTensor();
    if (kinematic) {
        body.forceActivationState(DISABLE_DEACTIVATION);
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        body.forceActivationState(ACTIVE_TAG);
        body.setDeactivationTime(0.0f);
        body.setLinearVelocity(toBt(rb.velocity));
        body.setAngularVelocity(toBt(rb.angularVelocity));
    }
    const int group = empty ? 0 : (kinematic ? kGroupKinematic : kGroupDynamic);
    const int mask = empty ? 0 : kMaskAll;
    m_world->addRigidBody(&body, group, mask);
    body.setGravity(!kinematic && rb.useGravity ? toBt(m_gravity) : btVector3(0, 0, 0));

    slot.rebuild = false;
    slot.kinematic = kinematic;
    slot.mass = rb.mass;
    slot.useGravity = rb.useGravity;
    slot.freezeRotation = rb.freezeRotation;
    slot.writtenPosition = rb.position();
    slot.writtenRotation = rb.rotation();
}

// Velocities set by game code, forces and drag, just before the step.
void PhysicsWorld::applyDynamics(float seconds) {
    for (auto& s : m_bodies) {
        Rigidbody& rb = *s->rigidbody;
        btRigidBody& body = *s->body;
        if (s->kinematic) {
            rb.m_pendingForce = rb.m_pendingImpulse = Vec3(0.0f);
            continue;
        }
        const btScalar invMass = body.getInvMass();
        Vec3 v = rb.velocity + rb.m_pendingImpulse * invMass;
        Vec3 w = rb.freezeRotation ? Vec3(0.0f) : rb.angularVelocity;
        if (rb.drag > 0.0f) v *= 1.0f / (1.0f + seconds * rb.drag);
        if (rb.angularDrag > 0.0f) w *= 1.0f / (1.0f + seconds * rb.angularDrag);
        const bool changed = toBt(v) != body.getLinearVelocity() ||
                             toBt(w) != body.getAngularVelocity() ||
                             rb.m_pendingForce != Vec3(0.0f);
        body.setLinearVelocity(toBt(v));
        body.setAngularVelocity(toBt(w));
        body.applyCentralForce(toBt(rb.m_pendingForce));
        if (changed) body.activate(true);
        rb.m_pendingForce = rb.m_pendingImpulse = Vec3(0.0f);
    }
}

void PhysicsWorld::writeBack() {
    for (auto& s : m_bodies) {
        if (s->kinematic) continue;
        Rigidbody& rb = *s->rigidbody;
        const btRigidBody& body = *s->body;
        const btTransform& t = body.getWorldTransform();
        Transform& tr = rb.transform();
        tr.setPosition(fromBt(t.getOrigin()));
        tr.setRotation(fromBt(t.getRotation()));
        s->writtenPosition = tr.position();
        s->writtenRotation = tr.rotation();
        rb.velocity = fromBt(body.getLinearVelocity());
        rb.angularVelocity = fromBt(body.getAngularVelocity());
    }
}

void PhysicsWorld::settleStillObjects() {
    // Bullet refreshes the bounding box of, works out the velocity of, and tests the
    // pairs of every awake object each step. A building, a parked car or a wall that
    // did not move since the last step has nothing new to tell it: it sleeps for this
    // step. A pair of two sleepers keeps the contact points it had (neither moved), so
    // its reports go on; a pair with an awake side is tested as always.
    auto settle = [](btCollisionObject& object, bool still, int awakeState) {
        const int state = still ? ISLAND_SLEEPING : awakeState;
        if (object.getActivationState() == state) return;
        object.forceActivationState(state);
        if (still)
            if (auto* body = btRigidBody::upcast(&object)) {
                body->setLinearVelocity(btVector3(0, 0, 0));
                body->setAngularVelocity(btVector3(0, 0, 0));
            }
    };
    for (auto& b : m_bodies) {
        if (!b->kinematic || !b->body) continue;
        settle(*b->body, b->fullSyncs == b->stepSyncs, DISABLE_DEACTIVATION);
        b->stepSyncs = b->fullSyncs;
    }
    for (ColliderSlot* c : m_standalone) {
        settle(*c->object, c->fullSyncs == c->stepSyncs,
               c->standaloneOnBody ? DISABLE_DEACTIVATION : ACTIVE_TAG);
        c->stepSyncs = c->fullSyncs;
    }
}

// ---- contacts -----------------------------------------------------------------------------

ColliderSlot* PhysicsWorld::colliderOf(const btCollisionObject* object, int childIndex) const {
    if (object->getUserIndex() == kOwnerCollider)
        return static_cast<ColliderSlot*>(object->getUserPointer());
    if (object->getUserIndex() != kOwnerBody) return nullptr;
    auto* body = static_cast<BodySlot*>(object->getUserPointer());
    if (childIndex < 0 && body->children.size() == 1) childIndex = 0;
    if (childIndex < 0 || childIndex >= static_cast<int>(body->children.size())) return nullptr;
    return body->children[static_cast<std::size_t>(childIndex)];
}

void PhysicsWorld::collectContacts(std::vector<std::pair<PairKey, Pair>>& out) {
    std::map<PairKey, Pair> found;
    const int manifolds = m_dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = m_dispatcher.getManifoldByIndexInternal(m);
        const int points = manifold->getNumContacts();
        if (points == 0) continue;
        for (int p = 0; p < points; ++p) {
            const btManifoldPoint& pt = manifold->getContactPoint(p);
            if (pt.getDistance() > kTouchDistance) continue;
            ColliderSlot* a = colliderOf(manifold->getBody0(), pt.m_index0);
            ColliderSlot* b = colliderOf(manifold->getBody1(), pt.m_index1);
            if (!a || !b || a == b) continue;
            const bool aFirst = a->id < b->id;
            const PairKey key = aFirst ? PairKey{a->id, b->id} : PairKey{b->id, a->id};
            auto [it, added] = found.try_emplace(key);
            Pair& pair = it->second;
            if (!added && pt.getDistance() >= pair.distance) continue;
            ColliderSlot* side0 = aFirst ? a : b;
            ColliderSlot* side1 = aFirst ? b : a;
            pair.side[0] = side0->collider;
            pair.side[1] = side1->collider;
            pair.id[0] = side0->id;
            pair.id[1] = side1->id;
            pair.trigger = side0->trigger || side1->trigger;
            pair.distance = pt.getDistance();
            pair.point = fromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            // Bullet's normal points from body 1 toward body 0.
            const Vec3 normal = fromBt(pt.m_normalWorldOnB);
            pair.normalTowardSide0 = aFirst ? normal : -normal;
            for (int s = 0; s < 2; ++s) {
                const ColliderSlot* side = s == 0 ? side0 : side1;
                pair.velocity[s] =
                    side->body ? fromBt(side->body->body->getLinearVelocity()) : Vec3(0.0f);
            }
        }
    }
    out.assign(found.begin(), found.end());
    // Loose triggers are not in Bullet, so their pairs are never among Bullet's; they
    // come sorted by key, to be merged in.
    const std::size_t fromBullet = out.size();
    collectLooseContacts(out);
    std::inplace_merge(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(fromBullet),
                       out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

}  // namespace engine::detail
