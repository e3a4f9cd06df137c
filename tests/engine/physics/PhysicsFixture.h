/*
 * Sets up objects for the physics tests and runs them by whole fixed steps. A test places boxes
 * with box(), calls step(), then queries physics directly or reads through log() what a box was
 * told. Engine and physics belong to the fixture instance, so each test starts with its own world.
 */
#pragma once
// A headless engine with physics, and a component that writes down every contact
// callback its object receives.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace engine::test {

// "enter:B", "stay:B", "exit:B", "trigger-enter:B", "trigger-exit:B".
class ContactLog : public Component {
public:
    std::vector<std::string> events;
    // Filled by note() alone, so trigger events add nothing here and indexes need not match those
    // of events.
    std::vector<Collision> collisions;

    void OnCollisionEnter(const Collision& c) override { note("enter", c); }
    void OnCollisionStay(const Collision& c) override { note("stay", c); }
    void OnCollisionExit(const Collision& c) override { note("exit", c); }
    void OnTriggerEnter(Collider& other) override {
        events.push_back("trigger-enter:" + other.gameObject().name());
    }
    void OnTriggerExit(Collider& other) override {
        events.push_back("trigger-exit:" + other.gameObject().name());
    }

    // Hands over the events so far and leaves that list empty, so the next call returns only newer
    // ones; collisions keeps growing.
    std::vector<std::string> take() { return std::exchange(events, {}); }

private:
    void note(const char* kind, const Collision& c) {
        events.push_back(std::string(kind) + ":" + c.gameObject->name());
        collisions.push_back(c);
    }
};

class PhysicsFixture : public ::testing::Test {
public:
    enum class Kind { Static, Kinematic, Dynamic };

protected:
    // engine is declared before physics, so it is already built when install() receives it; keep
    // that order.
    PhysicsFixture() : physics(Physics::install(engine)) {}

    // A unit box at `position` of the given kind, with a ContactLog.
    GameObject* box(const std::string& name, Kind kind, Vec3 position, bool trigger = false,
                    Vec3 size = Vec3(1.0f)) {
        GameObject* o = engine.world().createObject(name);
        o->transform().setPosition(position);
        // A static box gets no Rigidbody; gravity is off so that a dynamic one does not fall
        // during the steps.
        if (kind != Kind::Static) {
            auto* rb = o->addComponent<Rigidbody>();
            rb->isKinematic = kind == Kind::Kinematic;
            rb->useGravity = false;
        }
        auto* c = o->addComponent<BoxCollider>();
        c->size = size;
        c->isTrigger = trigger;
        o->addComponent<ContactLog>();
        return o;
    }
    // The object must carry a ContactLog, as those from box() do, since the result is dereferenced
    // at once.
    static ContactLog& log(GameObject* o) { return *o->getComponent<ContactLog>(); }

    // One frame of exactly one fixed step.
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            engine.runFrame(engine.time().fixedDeltaTime);
    }

    Engine engine;
    Physics& physics;
};

}  // namespace engine::test
