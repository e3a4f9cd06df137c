// Navigation costs: one crowd update with 8 and with 64 agents, and one mesh build of
// a 300 x 300 arena with 40 buildings.

#include <benchmark/benchmark.h>

#include <random>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/nav/NavBox.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/Navigation.h"

namespace {

using namespace engine;

// Times a navigation system's per-frame update and its mesh build over a randomly furnished square
// arena. The constructor only places the ground and buildings; buildFromWorld must run before
// addAgents, whose search for a start point needs a mesh to sample. The generator's fixed seed is
// shared by layout, start points and destinations, so adding or reordering a draw changes
// everything drawn after it.
struct Arena {
    Engine engine;
    // Must stay declared after engine, which its initialiser uses.
    Navigation& nav = Navigation::install(engine);
    std::mt19937 rng{99};
    std::vector<NavMeshAgent*> agents;

    float uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); }
    // Stops 5 short of the ground's edge at 150.
    Vec3 anywhere() { return {uniform(-145, 145), 0, uniform(-145, 145)}; }

    Arena() {
        Log::setStderrLevel(LogType::Warning);
        GameObject* g = engine.world().createObject("ground");
        g->transform().setPosition({0, -0.5f, 0});
        g->addComponent<NavGroundBox>()->size = {300, 1, 300};
        for (int i = 0; i < 40; ++i) {
            GameObject* b = engine.world().createObject("building");
            const Vec3 size(uniform(6, 14), uniform(6, 20), uniform(6, 14));
            // Centres stay within 130: a 14 x 14 footprint turned 45 degrees reaches about 9.9
            // further, to 139.9, still on the ground.
            b->transform().setPosition({uniform(-130, 130), size.y / 2, uniform(-130, 130)});
            b->transform().setEulerAngles({0, uniform(0, 90), 0});
            b->addComponent<NavObstacleBox>()->size = size;
        }
    }
    void addAgents(int n) {
        for (int i = 0; i < n; ++i) {
            GameObject* o = engine.world().createObject("car");
            Vec3 start;
            // Draws again until a point has mesh within 0.5, so no car starts deep inside a
            // building.
            while (!nav.samplePosition(anywhere(), 0.5f, start)) {
            }
            o->transform().setPosition(start);
            auto* a = o->addComponent<NavMeshAgent>();
            a->speed = 7.0f;
            agents.push_back(a);
        }
    }
    // Rivals wander: a new random point for whoever has arrived.
    void redirect() {
        for (NavMeshAgent* a : agents)
            if (!a->hasPath()) (void)a->setDestination(anywhere());
    }
};

void BM_CrowdUpdate(benchmark::State& state) {
    Arena arena;
    arena.nav.buildFromWorld();
    arena.addAgents(static_cast<int>(state.range(0)));
    for (int i = 0; i < 120; ++i) {  // settle: paths planned, everyone on the move
        arena.redirect();
        arena.nav.beforeUpdate(1.0f / 60.0f);
    }
    for (auto _ : state) {
        // Choosing new destinations is kept off the clock.
        state.PauseTiming();
        arena.redirect();
        state.ResumeTiming();
        arena.nav.beforeUpdate(1.0f / 60.0f);
    }
    // N is the agent count, fitted against linear growth.
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CrowdUpdate)
    ->Arg(8)
    ->Arg(64)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

void BM_MeshBuild300x300With40Buildings(benchmark::State& state) {
    Arena arena;
    NavBuildReport report;
    // The world is unchanged between builds, so the last report stands for the run.
    for (auto _ : state)
        report = arena.nav.buildFromWorld();
    state.counters["polygons"] = report.polygons;
    state.counters["triangles"] = report.triangles;
}
BENCHMARK(BM_MeshBuild300x300With40Buildings)->Unit(benchmark::kMillisecond);

}  // namespace
