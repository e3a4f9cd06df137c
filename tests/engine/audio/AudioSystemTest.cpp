// The audio subsystem with the null device: what a headless run can know about its
// sounds (counts, voices, lengths in frames), and the fall-back when there is no device.

#include "engine/audio/AudioSystem.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "AudioTestSupport.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/Records.h"

using audiotest::constantClip;
using audiotest::HeadlessAudio;
using engine::AudioBackend;
using engine::AudioSystem;
using engine::VoiceParams;

using NullAudio = HeadlessAudio;

TEST_F(NullAudio, CountsPlaysAndOneShotsPerClip) {
    EXPECT_EQ(&audio, AudioSystem::get());
    EXPECT_EQ(audio.backend(), AudioBackend::Null);
    audio.play("blip");
    audio.play("blip", {}, true);
    audio.play("chime", {}, true);
    audio.play("no_such_clip");  // nothing to play, nothing counted
    EXPECT_EQ(audio.playCount("blip"), 2);
    EXPECT_EQ(audio.oneShotCount("blip"), 1);
    EXPECT_EQ(audio.playCount("chime"), 1);
    EXPECT_EQ(audio.oneShotCount("chime"), 1);
    EXPECT_EQ(audio.playCount("no_such_clip"), 0);
    EXPECT_EQ(audio.totalPlays(), 3);
    EXPECT_EQ(audio.voicesPlaying(), 3);

    // Scripts see the same figures through the "Audio" record.
    engine::Fields f;
    ASSERT_TRUE(engine::reflectRecord("Audio", f));
    EXPECT_EQ(f.find("voices")->get(), 3);
    EXPECT_EQ(f.find("plays")->get()["blip"], 2);
    EXPECT_EQ(f.find("backend")->get(), "null");
    EXPECT_TRUE(f.find("masterVolume")->set(0.5));
    EXPECT_FLOAT_EQ(audio.masterVolume(), 0.5f);

    audio.resetCounters();
    EXPECT_EQ(audio.totalPlays(), 0);
}

// A one-shot lasts its clip's length (over the pitch) in 1/60 s frames, counted from
// the frame it was asked for; a loop goes on until stopped.
TEST_F(NullAudio, OneShotEndsAfterItsLengthInFramesAndALoopGoesOn) {
    struct Case {
        double seconds;
        float pitch;
        int frames;
    };
    for (const Case c :
         {Case{0.1, 1.0f, 6}, Case{0.1, 2.0f, 3}, Case{0.25, 1.0f, 15}, Case{0.26, 1.0f, 16}}) {
        const engine::VoiceId id =
            audio.play(constantClip("tone", c.seconds), {1.0f, c.pitch, false});
        EXPECT_EQ(framesUntilEnded(id), c.frames) << c.seconds << " s at pitch " << c.pitch;
    }

    const engine::VoiceId loop = audio.play(constantClip("hum", 0.1), {0.7f, 1.0f, true});
    frames(45);  // 0.75 s: seven and a half times round
    ASSERT_TRUE(audio.isPlaying(loop));
    const auto voices = audio.voices();
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_EQ(voices[0].clip, "hum");
    EXPECT_FLOAT_EQ(voices[0].params.volume, 0.7f);
    EXPECT_TRUE(voices[0].params.loop);
    EXPECT_NEAR(voices[0].seconds, 0.05, 1e-3);
}

// A clip whose recipe declared its length plays through the null device on that length
// alone: one-shots end on time and loops wrap, and the recipe never runs.
TEST_F(NullAudio, DeclaredLengthsTrackVoicesWithoutMakingTheSamples) {
    int made = 0;
    const auto recipe = [&made] {
        ++made;
        return std::vector<float>(4800, 0.5f);
    };
    const auto shot = std::make_shared<const engine::AudioClip>("declared_shot", 4800, recipe);
    const engine::VoiceId id = audio.play(shot, {1.0f, 1.0f, false});
    EXPECT_EQ(framesUntilEnded(id), 6);  // 0.1 s

    const auto hum = std::make_shared<const engine::AudioClip>("declared_hum", 4800, recipe);
    const engine::VoiceId loop = audio.play(hum, {1.0f, 1.0f, true});
    frames(45);  // 0.75 s: seven and a half times round
    ASSERT_TRUE(audio.isPlaying(loop));
    EXPECT_NEAR(audio.voices()[0].seconds, 0.05, 1e-3);
    EXPECT_EQ(made, 0);
    EXPECT_FALSE(shot->made());
    EXPECT_FALSE(hum->made());
}

TEST_F(NullAudio, StopEndsAtOnceAndAnOldIdNeverStopsANewSound) {
    const engine::VoiceId first = audio.play(constantClip("a", 1.0));
    frames(2);
    audio.stop(first);
    EXPECT_FALSE(audio.isPlaying(first));
    EXPECT_EQ(audio.voicesPlaying(), 0);

    // The slot is reused; the stale id must not reach the new sound.
    const engine::VoiceId second = audio.play(constantClip("b", 1.0));
    EXPECT_EQ(second.slot, first.slot);
    audio.stop(first);
    frames(1);
    EXPECT_TRUE(audio.isPlaying(second));
    EXPECT_EQ(audio.mixer().activeVoices(), 1);

    audio.stopAll();
    frames(1);
    EXPECT_EQ(audio.voicesPlaying(), 0);
    EXPECT_EQ(audio.mixer().activeVoices(), 0);
}

TEST_F(NullAudio, PauseHoldsVoicesWhereTheyAre) {
    const engine::VoiceId id = audio.play(constantClip("a", 0.1));
    frames(3);
    audio.setPaused(true);
    frames(100);
    EXPECT_TRUE(audio.isPlaying(id));
    audio.play(constantClip("asked_while_paused", 0.05));
    frames(10);
    EXPECT_EQ(audio.voicesPlaying(), 2);
    audio.setPaused(false);
    EXPECT_EQ(framesUntilEnded(id), 3);
    EXPECT_EQ(audio.voicesPlaying(), 0);
}

TEST_F(NullAudio, LosingTheWindowPausesTheSoundUntilItComesBack) {
    const engine::VoiceId id = audio.play(constantClip("a", 0.1));
    engine::Engine::current().setApplicationPaused(true);
    EXPECT_TRUE(audio.paused());
    frames(100);
    EXPECT_TRUE(audio.isPlaying(id));
    engine::Engine::current().setApplicationPaused(false);
    EXPECT_FALSE(audio.paused());
    EXPECT_GT(framesUntilEnded(id), 0);
}

TEST_F(NullAudio, TimeScaleZeroDoesNotStopSound) {
    engine.time().timeScale = 0.0f;
    const engine::VoiceId id = audio.play(constantClip("a", 0.1));
    EXPECT_EQ(framesUntilEnded(id), 6);
}

TEST_F(NullAudio, WhenEveryVoiceIsBusyTheOldestOneShotMakesRoom) {
    const engine::VoiceId music = audio.play(constantClip("music_like", 1.0), {1.0f, 1.0f, true});
    std::vector<engine::VoiceId> shots;
    for (int i = 1; i < engine::Mixer::kMaxVoices; ++i)
        shots.push_back(audio.play(constantClip("shot", 1.0), {}, true));
    frames(1);
    const engine::VoiceId extra = audio.play(constantClip("extra", 1.0), {}, true);
    EXPECT_TRUE(audio.isPlaying(extra));
    EXPECT_FALSE(audio.isPlaying(shots.front()));
    EXPECT_TRUE(audio.isPlaying(shots.back()));
    EXPECT_TRUE(audio.isPlaying(music));
    EXPECT_EQ(audio.voicesPlaying(), engine::Mixer::kMaxVoices);

    // Only loops left: a new sound is refused, with a warning, and nothing is cut.
    audio.stopAll();
    for (int i = 0; i < engine::Mixer::kMaxVoices; ++i)
        audio.play(constantClip("loop", 1.0), {1.0f, 1.0f, true});
    engine::Log::takeCaptured();
    EXPECT_FALSE(audio.play(constantClip("refused", 0.1)));
    EXPECT_TRUE(audiotest::logged(engine::Log::takeCaptured(), "voices are looping"));
    EXPECT_EQ(audio.voicesPlaying(), engine::Mixer::kMaxVoices);
}

// Asking for the device where there is none: a warning, then silent tracking, never a
// crash. The driver is forced to one that does not exist, so this holds on any machine.
TEST(AudioDevice, FallsBackToNullWithAWarningWhenNoDeviceOpens) {
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    engine::Engine engine;
    engine::Log::takeCaptured();
    AudioSystem& audio = AudioSystem::install(engine, AudioBackend::Sdl);
    EXPECT_EQ(audio.backend(), AudioBackend::Null);
    EXPECT_TRUE(audiotest::logged(engine::Log::takeCaptured(), "falling back to silent audio"));
    const engine::VoiceId id = audio.play(constantClip("a", 0.1));
    int n = 0;
    while (audio.isPlaying(id) && n < 100) {
        engine.runFrame(audiotest::kFrame);
        ++n;
    }
    EXPECT_EQ(n, 6);
    unsetenv("SDL_AUDIODRIVER");
}

// SDL's dummy driver runs a real device thread that throws the sound away: the
// hand-over to the callback and the reports back are exercised without a sound card.
TEST(AudioDevice, DeviceThreadPlaysAndReportsEndedVoices) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::Engine engine;
    AudioSystem& audio = AudioSystem::install(engine, AudioBackend::Sdl);
    unsetenv("SDL_AUDIODRIVER");
    if (audio.backend() != AudioBackend::Sdl) GTEST_SKIP() << "SDL has no dummy audio driver here";

    const engine::VoiceId loop = audio.play(constantClip("loop", 0.05), {0.5f, 1.0f, true});
    const engine::VoiceId shot = audio.play(constantClip("shot", 0.05));
    audio.setMasterVolume(0.8f);
    // Wall-clock wait for the device thread (generous: the machine may be busy).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (audio.isPlaying(shot) && std::chrono::steady_clock::now() < deadline)
        engine.runFrame(audiotest::kFrame);
    EXPECT_FALSE(audio.isPlaying(shot));
    EXPECT_TRUE(audio.isPlaying(loop));
    EXPECT_EQ(audio.voicesPlaying(), 1);
    EXPECT_EQ(audio.playCount("shot"), 1);
}
