// The mixer's cost per device block: 16 voices summed into one 10 ms stereo block at
// 48 kHz, as the device callback does it. Voices loop so none ends mid-measurement.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/audio/ClipLibrary.h"
#include "engine/audio/Mixer.h"
#include "game/assets/GameSounds.h"

namespace {

constexpr int kVoices = 16;
constexpr int kBlockFrames = engine::kAudioSampleRate / 100;  // 10 ms

// pitched: every voice at its own playback rate (the interpolating path); otherwise
// all at pitch 1 (the straight multiply-add path).
void fillMixer(engine::Mixer& mixer, bool pitched) {
    const char* names[] = {"engine_hum", "crunch", "splat",   "explosion",
                           "music",      "coin",   "levelup", "click"};
    for (int i = 0; i < kVoices; ++i) {
        engine::MixerCommand c;
        c.type = engine::MixerCommand::Type::Start;
        c.slot = static_cast<std::uint16_t>(i);
        c.generation = static_cast<std::uint32_t>(i + 1);
        c.clip = engine::ClipLibrary::find(names[i % 8]);
        c.params = {0.3f, pitched ? 0.8f + 0.03f * static_cast<float>(i) : 1.0f, true};
        mixer.apply(c);
    }
}

void mixBlock(benchmark::State& state, bool pitched) {
    registerGameSounds();
    engine::ClipLibrary::preloadAll();
    engine::Mixer mixer;
    fillMixer(mixer, pitched);
    std::vector<float> out(2 * kBlockFrames);
    for (auto _ : state) {
        mixer.mix(out.data(), kBlockFrames);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.counters["voices"] = mixer.activeVoices();
    state.SetItemsProcessed(state.iterations() * kBlockFrames * kVoices);
}

void BM_Mix16Voices10ms(benchmark::State& state) {
    mixBlock(state, false);
}
void BM_Mix16Voices10msPitched(benchmark::State& state) {
    mixBlock(state, true);
}

}  // namespace

BENCHMARK(BM_Mix16Voices10ms);
BENCHMARK(BM_Mix16Voices10msPitched);
