// Cost of finding a subsystem: every X::get() asks the current engine for its
// subsystem of class X, several times a frame (Input::get from per-frame code,
// SdkSystem::current from the ad and analytics calls). The engine holds the whole
// headless set, in the order a run installs it; a class the engine does not hold (the
// renderer, headless) is the lookup's worst case.

#include <benchmark/benchmark.h>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/sdk/SdkSystem.h"
#include "engine/setup/Subsystems.h"

namespace {

template <typename Get>
void lookups(benchmark::State& state, Get get) {
    engine::Engine engine;
    engine::installHeadless(engine);
    for (auto _ : state)
        benchmark::DoNotOptimize(get());
}

void BM_InputGet(benchmark::State& state) {
    lookups(state, [] { return engine::Input::get(); });
}
void BM_SdkCurrent(benchmark::State& state) {
    lookups(state, [] { return &engine::SdkSystem::current(); });
}
void BM_AudioGet(benchmark::State& state) {  // the last one installed
    lookups(state, [] { return engine::AudioSystem::get(); });
}
void BM_RendererGetHeadless(benchmark::State& state) {  // none there
    lookups(state, [] { return engine::Renderer::get(); });
}
BENCHMARK(BM_InputGet);
BENCHMARK(BM_SdkCurrent);
BENCHMARK(BM_AudioGet);
BENCHMARK(BM_RendererGetHeadless);

}  // namespace
