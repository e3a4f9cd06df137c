// Crowds: a headless frame of the match with the zombie pool filled to 60, 600, 3,000
// and 10,000 zombies out and walking, the player's car parked (nobody at the wheel).
// Reports the frame and its parts from the engine's frame profile; the growth from
// one size to the next should follow the count.
//
// Wall time against CPU time: the frame runs on the benchmark's one thread, so wall
// above CPU is time the thread sat ready on the run queue while something else had
// its core. `waited_ms` is that wait a frame, from the kernel's own count
// (/proc/thread-self/schedstat): wall is about CPU plus it. The sounds are made on
// the frame's own thread, as in the headless game: made by the background worker,
// they took half of a pinned core from the frames timed in the first seconds. Read
// the figures on a quiet core, where the wait is near 0.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "HookMeans.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Storage.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Physics.h"
#include "engine/setup/Subsystems.h"
#include "game/GameContent.h"
#include "game/SceneNames.h"
#include "game/scenes/MatchZombies.h"
#include "game/world/CreateZombie.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
int g_crowd = 60;

// Nanoseconds this thread has spent ready to run but waiting for a core (Linux; 0
// elsewhere).
double runQueueWaitNs() {
    std::ifstream in("/proc/thread-self/schedstat");
    double running = 0, waiting = 0;
    if (!(in >> running >> waiting)) return 0;
    return waiting;
}

// The match with a pool of g_crowd zombies in place of the scene's own.
void crowdScene(engine::SceneBuilder& b) {
    (*engine::SceneRegistry::findScene(names::kMatchScene))(b);
    auto& roots = b.roots();
    std::erase_if(roots,
                  [](const std::unique_ptr<engine::GameObject>& r) { return r->name() == "game"; });
    addZombieSpawner(b, g_crowd, g_crowd);
}

// Every pool zombie out at once, spread over the streets around the car as the
// spawner places them, their agents on.
void releaseAll(CreateZombie& spawner, engine::Vec3 car, int half) {
    engine::Random& rng = engine::random();
    while (!spawner.zombieapool.empty()) {
        const engine::Handle<engine::GameObject> front = spawner.zombieapool.front();
        engine::GameObject* zombie = front.get();
        spawner.zombieapool.erase(spawner.zombieapool.begin());
        if (!zombie) continue;
        zombie->transform().setPosition({car.x + static_cast<float>(rng.range(-half, half)), 0.0f,
                                         car.z + static_cast<float>(rng.range(-half, half))});
        zombie->setActive(true);
        if (auto* agent = zombie->getComponent<engine::NavMeshAgent>()) agent->setEnabled(true);
        spawner.zombiealist.push_back(front);
        ++spawner.zombienum;
    }
}

void BM_CrowdFrame(benchmark::State& state) {
    engine::Storage::setDataDir(std::filesystem::temp_directory_path() / "crush-bench-crowd");
    engine::Log::setStderrLevel(engine::LogType::Error);
    // No background sound worker, as the headless game runs: it shares a pinned core.
    engine::ClipLibrary::setBackgroundSynthesis(false);
    registerGameContent();
    engine::SceneRegistry::registerScene("CrowdBench", crowdScene);
    g_crowd = static_cast<int>(state.range(0));

    engine::Engine engine;
    engine::installHeadless(engine);
    engine.loadSceneNow("CrowdBench");
    engine.runFrame(kFrame);
    auto* spawner = engine::find("game")->getComponent<CreateZombie>();
    const engine::Vec3 car = engine::find("player")->transform().position();
    // The spawner's own square, [-40, 40) round the car: a zombie farther than 70 from
    // the car walks out of the match, so a wider square would not keep the crowd.
    releaseAll(*spawner, car, CreateZombie::kSquareHalf);
    engine.runFrame(kFrame);  // everyone walking
    double out = 0;

    double pairs = 0;
    double total = 0, physics = 0, navigation = 0, fixedUpdate = 0, update = 0, rest = 0;
    long frames = 0;
    HookMeans hooks;
    const double waitedBefore = runQueueWaitNs();
    for (auto _ : state) {
        engine.runFrame(kFrame);
        const engine::FrameProfile& p = engine.profile();
        total += p.total;
        const double physicsMs = p.subsystemMs("physics"), navMs = p.subsystemMs("navigation");
        physics += physicsMs;
        navigation += navMs;
        fixedUpdate += p.fixedUpdate;
        update += p.update;
        rest += p.total - physicsMs - navMs - p.fixedUpdate - p.update;
        hooks.add(p);
        out += spawner->zombienum;
        if (engine::Physics* world = engine::Physics::get()) pairs += world->stats().touchingPairs;
        ++frames;
    }
    const double waited = runQueueWaitNs() - waitedBefore;
    const double n = static_cast<double>(std::max(1L, frames));
    state.counters["waited_ms"] = waited * 1e-6 / n;
    state.counters["zombies_out"] = out / n;
    state.counters["touching_pairs"] = pairs / n;
    state.counters["frame_ms"] = total / n;
    state.counters["physics_ms"] = physics / n;
    state.counters["nav_ms"] = navigation / n;
    state.counters["fixed_update_ms"] = fixedUpdate / n;
    state.counters["update_ms"] = update / n;
    state.counters["rest_ms"] = rest / n;
    // The measure that should stay flat as the crowd grows: frame time per walker.
    state.counters["ns_per_zombie"] = benchmark::Counter(total * 1e6 / std::max(1.0, out));
    for (const auto& [row, ms] : hooks.means())
        state.counters[row] = ms;
}
// Two seconds of match a size: the crowd stays out (the walkers reach the edge later).
// Repetitions come from the command line (--benchmark_repetitions=5
// --benchmark_report_aggregates_only=true for figures worth quoting).
BENCHMARK(BM_CrowdFrame)
    ->Arg(60)
    ->Arg(600)
    ->Arg(3000)
    ->Arg(10000)
    ->Iterations(120)
    ->Unit(benchmark::kMillisecond);

}  // namespace
