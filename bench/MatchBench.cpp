// A whole headless match of the real scene, the autopilot at the wheel: how many
// simulated seconds run per wall-clock second, and where a frame's time goes (the
// game's own logic against physics and navigation).

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "HookMeans.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Storage.h"
#include "engine/setup/Subsystems.h"
#include "game/GameContent.h"
#include "game/SceneNames.h"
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
    HookMeans hooks;
    for (auto _ : state) {
        state.PauseTiming();
        Playerinfo::resetForTests();
        auto owned = std::make_unique<engine::Engine>();
        engine::Engine& engine = *owned;
        engine::installHeadless(engine);
        engine.loadSceneNow(names::kMatchScene);
        engine::createObject("Autopilot")->addComponent<Autopilot>();
        state.ResumeTiming();
        for (int i = 0; i < frames; ++i) {
            engine.runFrame(1.0f / 60.0f);
            const engine::FrameProfile& p = engine.profile();
            logicMs +=
                p.starts + p.fixedUpdate + p.update + p.routines + p.lateUpdate + p.endOfFrame;
            // Each subsystem's own hooks, whichever phase of the frame runs them.
            physicsMs += p.subsystemMs("physics");
            navMs += p.subsystemMs("navigation");
            uiMs += p.subsystemMs("ui");
            hooks.add(p);
            totalMs += p.total;
            ++measured;
        }
        simulated += engine.time().time;
        state.PauseTiming();  // tearing the world down is not part of the match
        owned.reset();
        state.ResumeTiming();
    }
    state.counters["sim_s_per_wall_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
    const double n = static_cast<double>(std::max(1L, measured));
    state.counters["frame_ms"] = totalMs / n;
    state.counters["logic_ms"] = logicMs / n;
    state.counters["physics_ms"] = physicsMs / n;
    state.counters["nav_ms"] = navMs / n;
    state.counters["ui_ms"] = uiMs / n;
    for (const auto& [row, ms] : hooks.means())
        state.counters[row] = ms;
}
// Two minutes of match (7200 frames) a run.
BENCHMARK(BM_HeadlessMatch)->Arg(7200)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same two minutes as a player's machine runs them: the whole game process, from
// exec to exit, start-up (sounds, meshes, the walkable mesh) included. The data folder
// is kept between runs, as a player's is.
void BM_HeadlessMatchWholeProcess(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "crush-bench-match-process";
    const std::string frames = std::to_string(state.range(0));
    std::vector<std::string> args = {
        CRUSH_DERBY_BINARY, "--headless", "--scene",    names::kMatchScene, "--frames", frames,
        "--log-level",      "none",       "--data-dir", dir.string()};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    double cpuS = 0.0, peakMiB = 0.0;
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("cannot start crush-derby");
            return;
        }
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("crush-derby failed");
            return;
        }
        cpuS += static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
        peakMiB = std::max(peakMiB, static_cast<double>(usage.ru_maxrss) / 1024.0);
    }
    const double runs =
        static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["cpu_s"] = cpuS / runs;
    state.counters["peak_MiB"] = peakMiB;
    state.counters["x_real_time"] = benchmark::Counter(
        static_cast<double>(state.range(0)) / 60.0 * runs, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessMatchWholeProcess)
    ->Arg(1)
    ->Arg(7200)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime();

}  // namespace
