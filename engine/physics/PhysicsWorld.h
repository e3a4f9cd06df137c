#pragma once
// Private to engine/physics: the Bullet side of the physics subsystem. Nothing
// outside this folder includes it. The step and its contact reports are in
// PhysicsWorld.cpp, the Bullet bridge in PhysicsWorld_bullet.cpp, the loose triggers
// in PhysicsWorld_triggers.cpp, the ray casts in PhysicsWorld_queries.cpp, the debug
// view in PhysicsWorld_debugDraw.cpp.
//
// Every component that takes part in physics has a slot here, in the order it was
// switched on (that order, and the ids handed out with it, make every walk and every
// report order repeatable). A rigid body is one btRigidBody whose compound shape
// holds the solid colliders attached to it; static colliders and triggers on bodies
// are plain collision objects of their own.
//
// Loose triggers. A trigger that belongs to no body never enters Bullet: it can only
// report the colliders of bodies (two colliders of no body never report each other),
// so after Bullet's step each one is tested against the bodies' boxes near it in a
// grid (ProbeGrid.h), and ray casts test it themselves. A crowd of walkers costs one
// grid lookup each per step instead of a Bullet object each.
//
// Collision groups. Bullet drops kinematic-kinematic and kinematic-static pairs with
// its default groups, and bodies driven by transforms must report hitting each other
// and the static scenery, so:
//   dynamic body            group Default    mask All
//   kinematic body          group Kinematic  mask All
//   trigger on a body       group Kinematic  mask All
//   static collider         group Static     mask All but Static
//   trigger of no body      not in Bullet (see "Loose triggers" above)
//   body with no collider   group 0          mask 0 (simulated, touches nothing)
// Kinematic bodies and triggers on bodies never fall asleep by Bullet's own rule
// (DISABLE_DEACTIVATION), so a pair with one of them is always tested; they, and the
// static colliders, are put to sleep for the steps in which they did not move, and a
// pair of two such sleepers keeps its contact points (see settleStillObjects).

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/DebugDraw.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxGeometry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ProbeGrid.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SlotPool.h"

namespace engine::detail {

struct BodySlot;

// On cache lines of its own: a walker that only walked reads and writes the first two
// lines of its slot and no more.
struct alignas(64) ColliderSlot {
    // The fields every step reads of every slot come first, so that a walk over a
    // crowd's slots touches as few cache lines as it can: the first line is what
    // every slot's sync reads, the second what a loose trigger's move reads and writes
    // (its box's centre, bounds and reach). The Bullet side and the rest follow.
    Collider* collider = nullptr;
    BodySlot* body = nullptr;  // the body it moves with, or nullptr when static
    // A standalone box's inputs at its last full sync: while no transform up its chain
    // has a newer stamp and the shape is the same, the sync has nothing to do.
    std::uint64_t syncedStamp = 0;
    Collider::Shape syncedShape;
    // As last applied to Bullet.
    bool trigger : 1 = false;
    bool standaloneOnBody : 1 = false;  // standalone object is a trigger on a body
    bool loose : 1 = false;             // a trigger of no body, kept out of Bullet
    bool boxValid : 1 = false;
    // A loose box's frame at its last rebuild: its object had no parent or a root
    // parent (a walker under its spawner), and `turnStamp` was the newest turn up its
    // chain. While no transform up the chain has turned since, the world rotation and
    // scale are the rebuild's own, bit for bit, so the box is the last one moved to the
    // object's new position plus `offset`, exactly as a full rebuild would make it.
    bool frameValid : 1 = false;
    Vec3 offset{0.0f};
    std::uint64_t turnStamp = 0;
    OrientedBox box;
    // Read with the box by a loose trigger's touches, thousands a step in a crowd.
    std::uint64_t id = 0;
    int childIndex = -1;          // in the body's compound, when a solid child
    std::uint64_t fullSyncs = 0;  // how often the sync found it changed (a move of a
                                  // loose box not counted: no pass asks for it)
    std::uint64_t stepSyncs = 0;  // fullSyncs at the last step
    // The box in the world after full sync number boxSync: a body collider's as the
    // loose triggers' pass last saw it.
    std::uint64_t boxSync = 0;
    Quat boxRotation{1.0f, 0.0f, 0.0f, 0.0f};  // the rotation `box` was made with
    Vec3 halfExtents{-1.0f};
    btTransform worldPose;              // this step's box pose in the world
    btTransform appliedPose;            // standalone: world pose; child: pose in the body
    std::unique_ptr<btBoxShape> shape;  // standalone shape
    std::unique_ptr<btCollisionObject> object;
};

struct BodySlot {
    Rigidbody* rigidbody = nullptr;
    std::uint64_t id = 0;
    bool rebuild = true;
    // Settings as last applied.
    bool kinematic = false;
    float mass = 0.0f;
    bool useGravity = true;
    bool freezeRotation = false;
    // The pose the last step wrote to a dynamic body's transform; anything else found
    // there next step was put there by game code and is a teleport.
    Vec3 writtenPosition{0.0f};
    // Transform::latestStamp() at the body's last full sync (0: never synced).
    std::uint64_t syncedStamp = 0;
    std::uint64_t fullSyncs = 0;  // how often the sync found it changed
    std::uint64_t stepSyncs = 0;  // fullSyncs at the last step
    Quat writtenRotation{1.0f, 0.0f, 0.0f, 0.0f};
    std::unique_ptr<btCompoundShape> shape;
    std::vector<std::unique_ptr<btBoxShape>> childShapes;
    std::vector<ColliderSlot*> children;  // compound child i belongs to children[i]
    std::unique_ptr<btDefaultMotionState> motion;
    std::unique_ptr<btRigidBody> body;
};

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();

    void addCollider(Collider* collider);
    void removeCollider(Collider* collider);
    void addBody(Rigidbody* body);
    void removeBody(Rigidbody* body);

    Vec3 gravity() const { return m_gravity; }
    void setGravity(Vec3 gravity);

    // One fixed step: sync from transforms, step Bullet, write back, report contacts.
    void step(float seconds);
    // With !triggers, no trigger is reported and only the Bullet side is synced first.
    std::vector<RaycastHit> raycastAll(Vec3 origin, Vec3 direction, float length,
                                       bool triggers = true);
    // raycastAll(..., false) with only the hits on colliders of objects tagged `tag`.
    std::vector<RaycastHit> raycastTagged(Vec3 origin, Vec3 direction, float length,
                                          std::string_view tag);

    int bodyCount() const { return static_cast<int>(m_bodies.size()); }
    int colliderCount() const { return static_cast<int>(m_colliders.size()) - m_removedColliders; }
    int touchingPairs() const;
    // Each collider with a slot as its wire box (PhysicsWorld_debugDraw.cpp).
    void debugDraw(DebugDraw& draw) const;

private:
    using PairKey = std::pair<std::uint64_t, std::uint64_t>;  // lower id first

    // A touching pair, seen from its lower-id side (side 0).
    struct Pair {
        Handle<Collider> side[2];
        std::uint64_t id[2] = {0, 0};
        bool trigger = false;
        Vec3 point{0.0f};
        Vec3 normalTowardSide0{0.0f};
        Vec3 velocity[2] = {Vec3(0.0f), Vec3(0.0f)};
        float distance = 0.0f;
    };
    enum class EventKind { Enter, Stay, Exit };
    struct Event {
        EventKind kind;
        Pair pair;
    };

    void syncFromTransforms(bool forQuery);
    // Before a query that leaves out triggers: syncs only the slots Bullet holds (and
    // the bodies), as listed by the last full sync and switched on since, unless a
    // body came or went since (then the full sync).
    void syncBulletSide();
    void resolveAttachments();
    void syncCollider(ColliderSlot& slot, bool forQuery);
    // A loose box whose object only moved since its last rebuild is moved with it;
    // false, with nothing done, when anything else may have changed. `turn` is the
    // newest turn stamp up the object's chain.
    bool moveLooseBox(ColliderSlot& slot, const Transform& transform, std::uint64_t turn);
    void syncBody(BodySlot& slot, bool forQuery);
    void rebuildBody(BodySlot& slot, const btTransform& pose);
    void dropStandalone(ColliderSlot& slot);
    void settleStillObjects();
    void applyDynamics(float seconds);
    void writeBack();
    void collectContacts(std::vector<std::pair<PairKey, Pair>>& out);
    void collectLooseContacts(std::vector<std::pair<PairKey, Pair>>& found);
    void addLooseHits(Vec3 origin, Vec3 unit, float length,
                      std::vector<std::pair<RaycastHit, std::uint64_t>>& out) const;
    // Bullet's ray test as the Bullet side stands, sorted; with a tag, only the objects
    // holding colliders of objects with that tag tested and their hits kept.
    std::vector<RaycastHit> castRay(Vec3 origin, Vec3 unit, float length, bool triggers,
                                    std::string_view tag) const;
    bool taggedAsLastSynced(std::string_view tag) const;
    void reportContacts();
    void dispatch(const Event& event);
    ColliderSlot* colliderOf(const btCollisionObject* object, int childIndex) const;
    static bool stillTakesPart(const Handle<Collider>& handle, std::uint64_t id);

    // Bullet's pools are sized for many more pairs than a match has now that the crowd
    // stays out of it (a pair past the pool is allocated on its own, as before).
    static btDefaultCollisionConstructionInfo poolSizes() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 512;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
        return info;
    }
    btDefaultCollisionConfiguration m_configuration{poolSizes()};
    btCollisionDispatcher m_dispatcher{&m_configuration};
    btDbvtBroadphase m_broadphase;
    btSequentialImpulseConstraintSolver m_solver;
    std::unique_ptr<btDiscreteDynamicsWorld> m_world;
    btSphereShape m_placeholderShape{0.01f};

    Vec3 m_gravity{0.0f, -9.81f, 0.0f};
    std::uint64_t m_nextId = 1;
    bool m_bodiesChanged = false;             // every collider's body is looked up again
    std::vector<ColliderSlot*> m_unattached;  // colliders whose body is not looked up yet
    int m_removedColliders = 0;               // cleared slots still in m_colliders
    std::uint64_t m_syncStamp = 0;  // Transform::latestStamp() when the current sync began
    SlotPool<ColliderSlot> m_colliderSlots;
    std::vector<ColliderSlot*> m_colliders;  // from m_colliderSlots, in switch-on order
    std::vector<std::unique_ptr<BodySlot>> m_bodies;
    std::vector<std::pair<PairKey, Pair>> m_touching;     // sorted by key
    std::vector<std::pair<PairKey, Pair>> m_nowTouching;  // reportContacts' scratch
    // Listed by each sync, in the order of m_colliders: the loose triggers, the
    // colliders on bodies and those with a Bullet object of their own, so the passes
    // after it walk only the slots they are about.
    std::vector<ColliderSlot*> m_loose, m_onBody, m_standalone;
    std::vector<ColliderSlot*> m_bulletSide;  // every slot but the loose triggers
    std::vector<ColliderSlot*> m_fresh;       // syncBulletSide's scratch
    // m_loose's bounds side by side: the loose triggers' pass reads a crowd's thousands
    // of them every step, and each box itself only for the few bodies it comes near.
    struct Bounds {
        Vec3 lo, hi;
    };
    std::vector<Bounds> m_looseBounds;
    // A loose trigger's touch found this step, before it becomes a Pair.
    struct LooseTouch {
        // The pair's key as one number, lower id in the high half, while every id
        // fits in 32 bits (its order is the key's order); else 0 and the sort reads
        // the ids.
        std::uint64_t order;
        ColliderSlot* trigger;
        ColliderSlot* probe;
        PairKey key() const {
            return trigger->id < probe->id ? PairKey{trigger->id, probe->id}
                                           : PairKey{probe->id, trigger->id};
        }
    };
    std::vector<LooseTouch> m_looseTouches;
    // Scratch for the loose triggers' pass, kept to spare the allocations.
    std::vector<std::uint64_t> m_restingNow, m_restingIds;  // ascending, as m_colliders
    std::vector<ColliderSlot*> m_resting, m_moving;
    std::vector<OrientedBox> m_restingBoxes, m_movingBoxes;
    ProbeGrid m_restingGrid, m_movingGrid;
};

}  // namespace engine::detail
