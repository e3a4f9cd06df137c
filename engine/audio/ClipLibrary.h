#pragma once
// Every sound of the process, by name. The game registers its clips at start-up,
// each as a recipe (add(name, synth)) that is run the first time the clip is asked
// for and cached for the rest of the process, or as ready samples. The engine itself
// brings none; recipes build on the oscillators and filters of Synth.h.
//
// Asking for a clip starts making it on a worker thread, and the first read of its
// samples waits for it (or makes it there and then), so naming a sound in a scene
// costs nothing up front. The same name always gives the same samples. A run with no
// sound device turns the worker off (setBackgroundSynthesis(false)): its mixer only
// needs each clip's length, which a recipe can declare, so nothing is made unless
// something reads the samples.
//
// Thread-safe: a loader thread may ask for clips while the main thread plays them.

#include <cstddef>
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
    // Adds (or replaces) a clip made by `synth` on first use, whose samples are always
    // exactly `frames` long: its length is known without making it.
    static void add(std::string name, SynthFn synth, std::size_t frames);
    // Adds (or replaces) a ready clip under its own name.
    static void add(ClipPtr clip);

    // Synthesizes every clip not made yet (a loading screen, not the first play).
    static void preloadAll();

    // Whether asking for a clip starts making it on the worker thread (the default) or
    // leaves it until its samples are first read. Clips already queued are still made.
    static void setBackgroundSynthesis(bool on);
    static bool backgroundSynthesis();
    // Holds the worker back (held: clips asked for wait in its queue, made only if their
    // samples are read) or lets it go on. A window holds it over its first frame, so
    // the music's synthesis never competes with that frame for the processor; a run
    // that ends while it is held makes none of the queued clips.
    static void holdBackgroundSynthesis(bool held);
};

}  // namespace engine
