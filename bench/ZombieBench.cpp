// What the zombies cost a match: a whole headless frame of "SA_Demo" with the pool
// out and walking, and the kill path (blood, soul, popups, the pool round trip).

#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Storage.h"
#include "engine/physics/BoxCollider.h"
#include "engine/setup/Subsystems.h"
#include "game/GameContent.h"
#include "game/SceneNames.h"
#include "game/world/CreateZombie.h"
#include "game/world/Zombie.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Match {
    engine::Engine engine;
    CreateZombie* spawner = nullptr;

    Match() {
        engine::Storage::setDataDir(std::filesystem::temp_directory_path() / "crush-bench-zombies");
        engine::Log::setStderrLevel(engine::LogType::Error);
        engine::installHeadless(engine);
        registerGameContent();
        engine.loadSceneNow(names::kMatchScene);
        for (int i = 0; i < 120; ++i)
            engine.runFrame(kFrame);  // the wave is out
        spawner = engine::find("game")->getComponent<CreateZombie>();
    }
};

// One frame of the match with the cap of zombies walking (the car stands still).
void BM_MatchFrameWithZombiesOut(benchmark::State& state) {
    Match m;
    for (auto _ : state)
        m.engine.runFrame(kFrame);
    state.counters["zombies_out"] = m.spawner->zombienum;
}
BENCHMARK(BM_MatchFrameWithZombiesOut)->Unit(benchmark::kMicrosecond);

// The player's car running over one zombie, and the frame that follows.
void BM_ZombieRunOver(benchmark::State& state) {
    Match m;
    engine::Collider& car = *engine::find("player")->getComponent<engine::BoxCollider>();
    for (auto _ : state) {
        if (m.spawner->zombiealist.empty()) {
            m.engine.runFrame(kFrame);
            continue;
        }
        engine::GameObject* zombie = m.spawner->zombiealist.front().get();
        zombie->getComponent<Zombie>()->OnTriggerEnter(car);
        m.engine.runFrame(kFrame);
    }
}
BENCHMARK(BM_ZombieRunOver)->Unit(benchmark::kMicrosecond);

}  // namespace
