// A whole headless match of the real scene, the autopilot at the wheel: how many
// simulated seconds run per wall-clock second, and where a frame's time goes (the
// game's own logic against physics and navigation).

#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Storage.h"
#include "engine/setup/Subsystems.h"
#include "game/GameContent.h"
#include "game/diagnostics/Autopilot.h"
#include "game/progress/Playerinfo.h"

namespace {

void BM_HeadlessMatch(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "crush-bench-match";
    engine::Storage::setDataDir(dir);
    engine::Log::setStderrLevel(engine::LogType::Error);
    registerGameContent();
    const int frames = static_cast<int>(state.range(0));
    double simulated = 0.0, logicMs = 0.0, physicsMs = 0.0, navMs = 0.0, uiMs = 0.0, totalMs = 0.0;
    long measured = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Playerinfo::resetForTests();
        auto owned = std::make_unique<engine::Engine>();
        engine::Engine& engine = *owned;
        engine::installHeadless(engine);
        engine.loadSceneNow("SA_Demo");
        engine::createObject("Autopilot")->addComponent<Autopilot>();
        state.ResumeTiming();
        for (int i = 0; i < frames; ++i) {
            engine.runFrame(1.0f / 60.0f);
            const engine::FrameProfile& p = engine.profile();
            logicMs += p.starts + p.fixedUpdate + p.update + p.routines + p.lateUpdate + p.endOfFrame;
            physicsMs += p.subsystemMs("physics");
            navMs += p.subsystemMs("navigation");
            uiMs += p.subsystemMs("ui");
            totalMs += p.total;
            ++measured;
        }
        simulated += engine.time().time;
        state.PauseTiming();  // tearing the world down is not part of the match
        owned.reset();
        state.ResumeTiming();
    }
    state.counters["sim_s_per_wall_s"] =
        benchmark::Counter(simulated, benchmark::Counter::kIsRate);
    const double n = static_cast<double>(std::max(1L, measured));
    state.counters["frame_ms"] = totalMs / n;
    state.counters["logic_ms"] = logicMs / n;
    state.counters["physics_ms"] = physicsMs / n;
    state.counters["nav_ms"] = navMs / n;
    state.counters["ui_ms"] = uiMs / n;
}
// Two minutes of match (7200 frames) a run.
BENCHMARK(BM_HeadlessMatch)->Arg(7200)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
