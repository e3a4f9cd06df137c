// PhysicsWorld's face: the step as its table of contents, and the contact reports
// both rooms feed.
//   step               sync, Bullet's step, write back, report
//   contact reports    this step's pairs against the last step's: Enter, Stay, Exit
//   dispatch           the calls on the components of both sides' objects
// The Bullet bridge is in PhysicsWorld_bullet.cpp, the loose triggers and their probe
// grid in PhysicsWorld_triggers.cpp, the debug view in PhysicsWorld_debugDraw.cpp.

#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine::detail {

void PhysicsWorld::step(float seconds) {
    syncFromTransforms(false);
    settleStillObjects();
    applyDynamics(seconds);
    // maxSubSteps 0: exactly one internal step of `seconds`, no interpolation.
    m_world->stepSimulation(seconds, 0);
    writeBack();
    reportContacts();
}

// ---- contact reports ---------------------------------------------------------------------

int PhysicsWorld::touchingPairs() const {
    return static_cast<int>(std::count_if(m_touching.begin(), m_touching.end(), [](const auto& e) {
        return stillTakesPart(e.second.side[0], e.second.id[0]) &&
               stillTakesPart(e.second.side[1], e.second.id[1]);
    }));
}

bool PhysicsWorld::stillTakesPart(const Handle<Collider>& handle, std::uint64_t id) {
    const Collider* c = handle.get();
    return c && c->m_slot && c->m_slot->id == id;
}

void PhysicsWorld::reportContacts() {
    // This step's pairs go into the last step's emptied list, so a crowd's thousands of
    // touches a step reuse the same memory instead of a new block each step.
    std::vector<std::pair<PairKey, Pair>>& now = m_nowTouching;
    now.clear();
    collectContacts(now);

    // Work out every event first: the callbacks may switch colliders off, move objects
    // or change bodies, and none of that may disturb this step's list.
    // Both lists are sorted by key: one walk finds the pairs that ended, one the pairs
    // that began or went on.
    std::vector<Event> events;
    std::size_t i = 0;
    for (const auto& [key, old] : m_touching) {
        while (i < now.size() && now[i].first < key)
            ++i;
        const bool ended = i == now.size() || now[i].first != key;
        if (ended && stillTakesPart(old.side[0], old.id[0]) &&
            stillTakesPart(old.side[1], old.id[1]))
            events.push_back({EventKind::Exit, old});
    }
    std::size_t j = 0;
    for (const auto& [key, pair] : now) {
        while (j < m_touching.size() && m_touching[j].first < key)
            ++j;
        const bool was = j < m_touching.size() && m_touching[j].first == key;
        if (!was)
            events.push_back({EventKind::Enter, pair});
        else if (!pair.trigger)
            events.push_back({EventKind::Stay, pair});
    }
    m_touching.swap(now);
    now.clear();  // the last step's pairs let go of their handles now, as before

    for (const Event& e : events)
        dispatch(e);
}

void PhysicsWorld::dispatch(const Event& e) {
    const Pair& pair = e.pair;
    for (int s = 0; s < 2; ++s) {
        const int o = 1 - s;
        auto live = [&] {
            return stillTakesPart(pair.side[0], pair.id[0]) &&
                   stillTakesPart(pair.side[1], pair.id[1]);
        };
        if (!live()) return;
        Collider* self = pair.side[s].get();
        Collider* other = pair.side[o].get();
        Rigidbody* selfBody = self->attachedRigidbody();
        Rigidbody* otherBody = other->attachedRigidbody();

        Collision collision;
        collision.collider = other;
        collision.rigidbody = otherBody;
        collision.gameObject = otherBody ? &otherBody->gameObject() : &other->gameObject();
        collision.point = pair.point;
        collision.normal = s == 0 ? pair.normalTowardSide0 : -pair.normalTowardSide0;
        collision.relativeVelocity = pair.velocity[o] - pair.velocity[s];

        // The collider's object, then its body's object when that is another one.
        Handle<GameObject> receivers[2] = {&self->gameObject(), nullptr};
        if (selfBody && &selfBody->gameObject() != &self->gameObject())
            receivers[1] = &selfBody->gameObject();
        Handle<Collider> otherHandle = other;
        for (const Handle<GameObject>& r : receivers) {
            GameObject* target = r.get();
            if (!target || !target->activeInHierarchy()) continue;
            std::vector<Handle<Component>> components;
            components.reserve(target->components().size());
            for (const auto& c : target->components())
                components.emplace_back(c.get());
            for (const Handle<Component>& h : components) {
                Component* c = h.get();
                if (!c || !live() || !target->activeInHierarchy()) continue;
                if (pair.trigger) {
                    if (e.kind == EventKind::Enter) c->OnTriggerEnter(*otherHandle);
                    if (e.kind == EventKind::Exit) c->OnTriggerExit(*otherHandle);
                } else {
                    if (e.kind == EventKind::Enter) c->OnCollisionEnter(collision);
                    if (e.kind == EventKind::Stay) c->OnCollisionStay(collision);
                    if (e.kind == EventKind::Exit) c->OnCollisionExit(collision);
                }
            }
        }
    }
}

}  // namespace engine::detail
