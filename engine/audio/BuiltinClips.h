#pragma once
// The recipes of the built-in sounds (private to engine/audio; ClipLibrary lists
// them). Each recipe returns mono samples at kAudioSampleRate, peak below 1.

#include <functional>
#include <vector>

namespace engine {

struct BuiltinClip {
    const char* name;
    std::function<std::vector<float>()> synth;
};

const std::vector<BuiltinClip>& builtinClips();

}  // namespace engine
