#pragma once
// The game's sounds, synthesized by code the first time each is played (the names
// the scenes and behaviours ask the clip library for):
//   "engine_hum"  looping engine drone with a slight wobble (about 2 s)
//   "crunch"      a car hitting a building: a noisy thud and falling debris
//   "splat"       a zombie run over: a wet squelch
//   "explosion"   a boom with a long low tail
//   "click"       a UI button
//   "levelup"     a bright rising arpeggio jingle
//   "coin"        a pickup chime
//   "music"       the looping match track: 8 bars of drums, bass, arpeggio and lead
// Each recipe returns mono samples at the engine's sample rate, peak below 1.

#include <cstddef>
#include <vector>

#include "engine/audio/ClipLibrary.h"

struct GameSound {
    const char* name;
    engine::ClipLibrary::SynthFn synth;
    std::size_t frames;  // how many samples synth makes, every time
};

// Every recipe, in the order above.
const std::vector<GameSound>& gameSounds();

// Hands every recipe to the clip library; nothing is synthesized until first use.
void registerGameSounds();
