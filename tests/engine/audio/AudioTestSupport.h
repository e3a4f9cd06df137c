#pragma once
// Shared by the audio tests: an engine with the null audio device, made-up clips of a
// known length, and a look at the log.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "tests/support/Frames.h"

namespace audiotest {

inline constexpr float kFrame = 1.0f / 60.0f;  // headless frame

// A clip of `seconds` holding one value (a DC level keeps sums easy to check).
inline engine::ClipPtr constantClip(const std::string& name, double seconds, float value = 0.5f) {
    const auto frames = static_cast<std::size_t>(seconds * engine::kAudioSampleRate + 0.5);
    return std::make_shared<const engine::AudioClip>(name, std::vector<float>(frames, value));
}

// The clips the tests play by name, added to the library once per process: two
// one-shots ("blip", "chime") and a hum to loop.
inline void registerTestClips() {
    static const bool added = [] {
        engine::ClipLibrary::add(constantClip("blip", 0.3));
        engine::ClipLibrary::add(constantClip("chime", 0.4));
        engine::ClipLibrary::add(constantClip("hum", 2.0));
        return true;
    }();
    (void)added;
}

inline bool logged(const std::vector<std::string>& lines, const std::string& part) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

class HeadlessAudio : public ::testing::Test {
protected:
    HeadlessAudio() : audio(engine::AudioSystem::install(engine, engine::AudioBackend::Null)) {
        registerTestClips();
        engine::Log::takeCaptured();
    }
    void frames(int n) { testsupport::frames(engine, n); }
    // Frames run until the voice ends (stops counting at `limit`).
    int framesUntilEnded(engine::VoiceId id, int limit = 10000) {
        int n = 0;
        while (audio.isPlaying(id) && n < limit) {
            engine.runFrame(kFrame);
            ++n;
        }
        return n;
    }

    engine::Engine engine;
    engine::AudioSystem& audio;
};

}  // namespace audiotest
