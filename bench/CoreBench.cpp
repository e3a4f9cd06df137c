// Cost of the engine's own dispatch: per-component Update calls, routine resumes
// and event raises. Goal: at most 10 ns per component Update call.

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "engine/core/Engine.h"

namespace {

class Spinner : public engine::Component {
public:
    float angle = 0.0f;
    void Update() override { angle += 1.0f; }
};

// 10,000 components on 1,000 objects; the frame's Update phase alone.
void BM_UpdateDispatch(benchmark::State& state) {
    engine::Engine engine;
    const int objects = 1000, perObject = 10;
    for (int i = 0; i < objects; ++i) {
        engine::GameObject* o = engine::createObject(fmt::format("o{}", i));
        for (int c = 0; c < perObject; ++c)
            o->addComponent<Spinner>();
    }
    engine.runFrame(1.0f / 60.0f);  // Start
    for (auto _ : state)
        engine.world().dispatch(engine::Component::kUpdate);
    state.SetItemsProcessed(state.iterations() * objects * perObject);
    state.counters["ns_per_call"] =
        benchmark::Counter(static_cast<double>(state.iterations() * objects * perObject),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UpdateDispatch)->Unit(benchmark::kMicrosecond);

// A whole headless frame with the same 10,000 components (all phases).
void BM_FrameWith10kComponents(benchmark::State& state) {
    engine::Engine engine;
    for (int i = 0; i < 1000; ++i) {
        engine::GameObject* o = engine::createObject("o");
        for (int c = 0; c < 10; ++c)
            o->addComponent<Spinner>();
    }
    for (auto _ : state)
        engine.runFrame(1.0f / 60.0f);
}
BENCHMARK(BM_FrameWith10kComponents)->Unit(benchmark::kMicrosecond);

class Waiter : public engine::Component {
public:
    engine::Routine loop() {
        for (;;)
            co_await engine::NextFrame{};
    }
};

// One frame's resume of 1,000 routines waiting a frame each.
void BM_RoutineResume(benchmark::State& state) {
    engine::Engine engine;
    for (int i = 0; i < 1000; ++i) {
        auto* w = engine::createObject("w")->addComponent<Waiter>();
        w->startRoutine(w->loop());
    }
    std::uint64_t frame = 1;
    for (auto _ : state)
        engine.routines().resumeDue(++frame, 0.0, 0.0);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_RoutineResume)->Unit(benchmark::kMicrosecond);

// Raising an event with 100 listeners.
void BM_EventRaise100(benchmark::State& state) {
    engine::Event<int> ev;
    int sum = 0;
    for (int i = 0; i < 100; ++i)
        ev.add([&sum](int v) { sum += v; });
    for (auto _ : state) {
        ev.raise(1);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_EventRaise100);

}  // namespace
