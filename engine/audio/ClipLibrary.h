#pragma once
// Every sound the game plays, by name. The built-in clips are synthesized by code and
// cached for the rest of the process: asking for a clip starts making it on a worker
// thread, and the first read of its samples waits for it (or makes it there and then),
// so naming a sound in a scene costs nothing up front. The same name always gives the
// same samples (the noise is seeded from the name).
//
// Built-in clips:
//   "engine_hum"  looping engine drone with a slight wobble (about 2 s)
//   "crunch"      a car hitting a building: a noisy thud and falling debris
//   "splat"       a zombie run over: a wet squelch
//   "explosion"   a boom with a long low tail
//   "click"       a UI button
//   "levelup"     a bright rising arpeggio jingle
//   "coin"        a pickup chime
//   "music"       the looping match track: 8 bars of drums, bass, arpeggio and lead
//
// Thread-safe: a loader thread may ask for clips while the main thread plays them.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

class ClipLibrary {
public:
    // Makes the samples of one clip; called once per name, on the first thread that asks.
    using SynthFn = std::function<std::vector<float>()>;

    // The clip, its samples made in the background or on first read; nullptr (and one logged
    // warning per name) when no clip has that name.
    static ClipPtr find(std::string_view name);
    // Whether a clip of that name exists, without making it.
    static bool has(std::string_view name);
    // Every clip name, sorted.
    static std::vector<std::string> names();

    // Adds (or replaces) a clip made by `synth` on first use.
    static void add(std::string name, SynthFn synth);
    // Adds (or replaces) a ready clip under its own name.
    static void add(ClipPtr clip);

    // Synthesizes every clip not made yet (a loading screen, not the first play).
    static void preloadAll();
};

}  // namespace engine
