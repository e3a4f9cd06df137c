// One physics step under the match's load, and under ten times that; then one whole
// match step, physics plus the rivals' crowd.
//
//   match load: 1 dynamic car, 8 kinematic cars, 40 kinematic buildings, 150 trigger
//   zombies walking by transform, 10 trigger pickups, the ground.
// At ten times the load the arena grows with it, so the crowding stays the same.

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavBox.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace {

using namespace engine;

struct MatchScene {
    Engine engine;
    Physics& physics = Physics::install(engine);
    Navigation* nav = nullptr;
    std::vector<GameObject*> zombies, cars;
    GameObject* player = nullptr;
    float half = 150.0f;
    std::mt19937 rng{1234};

    float uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); }

    GameObject* box(const char* name, Vec3 at, Vec3 size, int kind, bool trigger) {
        GameObject* o = engine.world().createObject(name);
        o->transform().setPosition(at);
        if (kind > 0) {
            auto* rb = o->addComponent<Rigidbody>();
            rb->isKinematic = kind == 1;
        }
        auto* c = o->addComponent<BoxCollider>();
        c->size = size;
        c->isTrigger = trigger;
        return o;
    }

    MatchScene(int scale, bool withNav) {
        half = 150.0f * std::sqrt(static_cast<float>(scale));
        if (withNav) nav = &Navigation::install(engine);
        GameObject* ground = box("ground", {0, -0.5f, 0}, {2 * half, 1, 2 * half}, 0, false);
        if (nav) ground->addComponent<NavGroundBox>()->size = {2 * half, 1, 2 * half};
        for (int i = 0; i < 40 * scale; ++i) {
            const Vec3 size(uniform(6, 14), uniform(6, 20), uniform(6, 14));
            GameObject* b =
                box("building",
                    {uniform(-half + 20, half - 20), size.y / 2, uniform(-half + 20, half - 20)},
                    size, 1, false);
            b->setTag("build");
            if (nav) b->addComponent<NavObstacleBox>()->size = size;
        }
        if (nav) nav->buildFromWorld();
        player = box("player", {0, 0.5f, 0}, {2, 1, 4}, 2, false);
        for (int i = 0; i < 8 * scale; ++i) {
            GameObject* car = box("Enemy", {uniform(-half, half), 0.5f, uniform(-half, half)},
                                  {2, 1, 4}, 1, false);
            if (nav) {
                auto* agent = car->addComponent<NavMeshAgent>();
                agent->speed = 7.0f;
                (void)agent->setDestination({uniform(-half, half), 0, uniform(-half, half)});
            }
            cars.push_back(car);
        }
        for (int i = 0; i < 150 * scale; ++i) {
            GameObject* z = box("zombie", {uniform(-half, half), 0.5f, uniform(-half, half)},
                                {1, 2, 1}, 0, true);
            z->transform().setEulerAngles({0, uniform(0, 359), 0});
            if (nav) z->addComponent<NavMeshAgent>();  // on, with no destination, as in the match
            zombies.push_back(z);
        }
        for (int i = 0; i < 10 * scale; ++i)
            box("pickup", {uniform(-half, half), 0.5f, uniform(-half, half)}, {2, 2, 2}, 0, true);
        physics.fixedStep(0.02f);  // first step builds every body
    }

    // What the game does between two steps: zombies walk, the player drives, rival
    // cars follow their agents (or a straight line without navigation).
    void moveByTransforms(float dt) {
        for (GameObject* z : zombies) {
            Transform& t = z->transform();
            t.translate({0, 0, 3.0f * dt});
            const Vec3 p = t.position();
            if (std::abs(p.x) > half || std::abs(p.z) > half)
                t.setPosition({-p.x * 0.9f, p.y, -p.z * 0.9f});
        }
        Transform& pt = player->transform();
        pt.setPosition(pt.position() + pt.forward() * (8.0f * dt));
        if (!nav)
            for (GameObject* c : cars)
                c->transform().translate({0, 0, 7.0f * dt});
    }
};

void BM_PhysicsStep(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    MatchScene scene(scale, false);
    for (auto _ : state) {
        state.PauseTiming();
        scene.moveByTransforms(0.02f);
        state.ResumeTiming();
        scene.physics.fixedStep(0.02f);
    }
    const auto stats = scene.physics.stats();
    state.counters["bodies"] = stats.bodies;
    state.counters["colliders"] = stats.colliders;
    state.counters["pairs"] = stats.touchingPairs;
    state.SetComplexityN(stats.colliders);
}
BENCHMARK(BM_PhysicsStep)
    ->Arg(1)
    ->Arg(10)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

// One fixed step of the match: physics, then the crowd moving the rivals (150 zombie
// agents stand by with no destination).
void BM_MatchPhysicsAndNavigation(benchmark::State& state) {
    MatchScene scene(1, true);
    for (auto _ : state) {
        state.PauseTiming();
        scene.moveByTransforms(0.02f);
        for (GameObject* c : scene.cars) {
            auto* agent = c->getComponent<NavMeshAgent>();
            if (!agent->hasPath())
                (void)agent->setDestination({scene.uniform(-scene.half, scene.half), 0,
                                             scene.uniform(-scene.half, scene.half)});
        }
        state.ResumeTiming();
        scene.physics.fixedStep(0.02f);
        scene.nav->beforeUpdate(0.02f);
    }
}
BENCHMARK(BM_MatchPhysicsAndNavigation)->Unit(benchmark::kMicrosecond);

}  // namespace
