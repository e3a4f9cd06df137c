/*
 * Passes the engine's fixed step and game code's queries on to the one PhysicsWorld it owns.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

Physics::Physics() : m_world(std::make_unique<detail::PhysicsWorld>()) {}
// Defaulted here because the unique_ptr's deleter needs PhysicsWorld as a complete type.
Physics::~Physics() = default;

Physics& Physics::install(Engine& engine) {
    return *engine.addSubsystem(std::make_unique<Physics>());
}

Physics* Physics::get() {
    Engine* e = Engine::currentOrNull();
    return e ? e->subsystem<Physics>() : nullptr;
}

Vec3 Physics::gravity() const {
    return m_world->gravity();
}
void Physics::setGravity(Vec3 gravity) {
    // Also marks every body for a rebuild, as each carries its own gravity; they take the new
    // value at the next sync.
    m_world->setGravity(gravity);
}

std::vector<RaycastHit> Physics::raycastAll(Vec3 origin, Vec3 direction, float length,
                                            Triggers triggers) {
    return m_world->raycastAll(origin, direction, length, triggers == Triggers::Report);
}

std::vector<RaycastHit> Physics::raycastTagged(Vec3 origin, Vec3 direction, float length,
                                               std::string_view tag) {
    return m_world->raycastTagged(origin, direction, length, tag);
}

Physics::Stats Physics::stats() const {
    // Leaves out colliders already switched off, and their pairs, even while the world still lists
    // them.
    return {m_world->bodyCount(), m_world->colliderCount(), m_world->touchingPairs()};
}

void Physics::debugDraw(DebugDraw& draw) const {
    m_world->debugDraw(draw);
}

void Physics::fixedStep(float step) {
    m_world->step(step);
}

}  // namespace engine
