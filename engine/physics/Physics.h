#pragma once
// The physics subsystem: a Bullet dynamics world that follows the scene.
//
// Every fixed step, after the FixedUpdate calls: bodies and colliders are brought in
// line with their transforms (kinematic and static ones moved, dynamic ones whose
// transform game code set teleported), the world is stepped once by exactly the fixed
// step, dynamic poses are written back to their transforms, and then the step's
// contacts are reported (see Collider.h). The same inputs give the same results.

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/DebugDraw.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collision.h"

namespace engine {

namespace detail {
class PhysicsWorld;
}

class Physics : public Subsystem {
public:
    Physics();
    ~Physics() override;
    const char* name() const override { return "physics"; }

    // Adds a physics subsystem to the engine and returns it.
    static Physics& install(Engine& engine);
    // The current engine's physics, or nullptr.
    static Physics* get();

    Vec3 gravity() const;
    void setGravity(Vec3 gravity);

    // Whether a query reports triggers.
    enum class Triggers { Report, Ignore };

    // Every collider on the segment from `origin` along `direction` (need not be unit)
    // for `length` world units, triggers included unless ignored, nearest first (a tie
    // goes to the collider switched on first). Sees the transforms as they are now.
    //
    // A query that ignores triggers is the cheap one for a line of sight: it brings
    // only the solid colliders and the triggers on bodies up to date, not a crowd's
    // loose triggers. It takes the trigger flag of a collider of no body as the last
    // physics step saw it.
    std::vector<RaycastHit> raycastAll(Vec3 origin, Vec3 direction, float length,
                                       Triggers triggers = Triggers::Report);
    // The hits raycastAll(..., Triggers::Ignore) finds on the colliders of objects
    // tagged `tag`, in its order. Cheaper while those colliders stand still (buildings
    // for a line of sight): then nothing is brought up to date for it, and only they
    // are tested. An empty tag finds nothing.
    std::vector<RaycastHit> raycastTagged(Vec3 origin, Vec3 direction, float length,
                                          std::string_view tag);

    // Counts for the inspector and benchmarks.
    struct Stats {
        int bodies = 0, colliders = 0, touchingPairs = 0;
    };
    Stats stats() const;

    // Every collider taking part in physics as the wire box it is now (triggers in
    // their own colour), for the debug view.
    void debugDraw(DebugDraw& draw) const;

    void fixedStep(float step) override;

    detail::PhysicsWorld& world() { return *m_world; }

private:
    std::unique_ptr<detail::PhysicsWorld> m_world;
};

}  // namespace engine
