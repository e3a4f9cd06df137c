// What the simulated services cost the game: one analytics event written to the
// event file (opened, appended, flushed and closed each line, so a crash loses at
// most that line), and a frame of the services' queue with a typical load of
// pending answers.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Storage.h"
#include "engine/sdk/AnalyticsSdk.h"
#include "engine/sdk/SdkSystem.h"

namespace {

void BM_DesignEventToFile(benchmark::State& state) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("crush-bench-sdk-" + std::to_string(::getpid()));
    engine::Storage::setDataDir(dir);
    engine::Engine eng;
    engine::SdkSystem::install(eng, {});
    for (auto _ : state)
        engine::AnalyticsSdk::newDesignEvent("UpgradeVideo_VideoLoadSucc:12");
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_DesignEventToFile);

void BM_QueueFrame(benchmark::State& state) {
    engine::Engine eng;
    engine::SdkSystem::install(eng, {});
    for (int i = 0; i < 8; ++i)
        engine::SdkSystem::post(1e6f, [] {});  // answers still far off
    for (auto _ : state)
        eng.runFrame(1.0f / 60);
}
BENCHMARK(BM_QueueFrame);

}  // namespace
