#pragma once
// A headless engine with navigation and helpers to lay out a small arena.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavBox.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/Navigation.h"
#include "tests/support/Frames.h"

namespace engine::test {

class NavFixture : public ::testing::Test {
protected:
    NavFixture() : nav(Navigation::install(engine)) {}

    // A ground slab with its top at y = 0.
    GameObject* ground(Vec3 center, float sizeX, float sizeZ) {
        GameObject* o = engine.world().createObject("ground");
        o->transform().setPosition({center.x, -0.5f, center.z});
        o->addComponent<NavGroundBox>()->size = {sizeX, 1.0f, sizeZ};
        return o;
    }
    // A building standing on the ground.
    GameObject* building(Vec3 center, Vec3 size) {
        GameObject* o = engine.world().createObject("building");
        o->transform().setPosition({center.x, size.y * 0.5f, center.z});
        o->addComponent<NavObstacleBox>()->size = size;
        return o;
    }
    NavMeshAgent* agent(Vec3 at, float speed = 6.0f) {
        GameObject* o = engine.world().createObject("car");
        o->transform().setPosition(at);
        auto* a = o->addComponent<NavMeshAgent>();
        a->speed = speed;
        a->acceleration = 20.0f;
        a->angularSpeed = 360.0f;
        return a;
    }
    void build() { ASSERT_TRUE(nav.buildFromWorld().ok); }
    void frames(int n) { testsupport::frames(engine, n); }
    // Runs frames until the agent has no path left (at most `seconds`).
    bool runUntilArrived(NavMeshAgent* a, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
            frames(1);
            if (!a->hasPath()) return true;
        }
        return false;
    }

    Engine engine;
    Navigation& nav;
};

}  // namespace engine::test
