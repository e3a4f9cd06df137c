// Audio sources on scene objects: playing, one-shots, field changes reaching the voice,
// and a source falling silent when its object is hidden or destroyed.

#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/GameObject.h"

using audiotest::constantClip;
using audiotest::HeadlessAudio;
using engine::AudioSource;

namespace {

class Sources : public HeadlessAudio {
protected:
    // A shown object carrying a source of a one-second clip.
    AudioSource* makeSource(const char* name, bool loop = false) {
        engine::GameObject* o = engine.world().createObject(name);
        auto* s = o->addComponent<AudioSource>();
        s->setClip(constantClip(std::string(name) + "_clip", 1.0));
        s->loop = loop;
        return s;
    }
    const engine::VoiceInfo* voiceOf(const std::string& clip) {
        m_voices = audio.voices();
        for (const auto& v : m_voices)
            if (v.clip == clip) return &v;
        return nullptr;
    }

private:
    std::vector<engine::VoiceInfo> m_voices;
};

}  // namespace

TEST_F(Sources, PlayStopAndRestart) {
    AudioSource* s = makeSource("car");
    EXPECT_FALSE(s->isPlaying());
    s->play();
    EXPECT_TRUE(s->isPlaying());
    frames(30);
    s->play();  // restarts: still one voice, back at the start
    frames(1);
    EXPECT_EQ(audio.voicesPlaying(), 1);
    EXPECT_NEAR(voiceOf("car_clip")->seconds, 1.0 / 60.0, 1e-3);
    EXPECT_EQ(audio.playCount("car_clip"), 2);
    s->stop();
    EXPECT_FALSE(s->isPlaying());
    frames(1);
    EXPECT_EQ(audio.mixer().activeVoices(), 0);
}

TEST_F(Sources, OneShotsAreCountedApartAndStopWithTheSource) {
    AudioSource* s = makeSource("player");
    s->volume = 0.5f;
    s->playOneShot("blip", 0.8f);
    s->playOneShot(constantClip("thud", 0.5));
    EXPECT_FALSE(s->isPlaying());  // the clip itself is not playing
    EXPECT_EQ(s->oneShotsPlaying(), 2);
    EXPECT_EQ(audio.oneShotCount("blip"), 1);
    EXPECT_FLOAT_EQ(voiceOf("blip")->params.volume, 0.4f);
    EXPECT_EQ(s->clipName(), "player_clip");
    s->stop();
    EXPECT_EQ(s->oneShotsPlaying(), 0);
    EXPECT_EQ(audio.voicesPlaying(), 0);
}

TEST_F(Sources, HiddenOrDestroyedSourcesFallSilent) {
    AudioSource* hidden = makeSource("hidden", true);
    AudioSource* destroyed = makeSource("destroyed", true);
    AudioSource* switchedOff = makeSource("switched_off", true);
    for (AudioSource* s : {hidden, destroyed, switchedOff}) {
        s->play();
        s->playOneShot(constantClip("extra", 1.0));
    }
    frames(2);
    ASSERT_EQ(audio.voicesPlaying(), 6);

    hidden->gameObject().setActive(false);
    EXPECT_FALSE(hidden->isPlaying());
    EXPECT_EQ(audio.voicesPlaying(), 4);

    switchedOff->setEnabled(false);
    EXPECT_EQ(audio.voicesPlaying(), 2);

    engine::Handle<AudioSource> handle(destroyed);
    engine::destroy(&destroyed->gameObject());
    frames(1);
    EXPECT_FALSE(handle);
    EXPECT_EQ(audio.voicesPlaying(), 0);
    EXPECT_EQ(audio.mixer().activeVoices(), 0);

    // A hidden source cannot be played: a warning, and nothing is counted.
    engine::Log::takeCaptured();
    hidden->play();
    EXPECT_TRUE(audiotest::logged(engine::Log::takeCaptured(), "it is not shown"));
    EXPECT_EQ(audio.playCount("hidden_clip"), 1);
    EXPECT_EQ(audio.voicesPlaying(), 0);
}

TEST_F(Sources, PlayOnAwakePlaysEachTimeTheObjectIsShown) {
    // Set up hidden, as a scene builder would, so the fields are in place when it wakes.
    engine::GameObject* rig = engine.world().createObject("camobj");
    rig->setActive(false);
    auto* s = rig->addComponent<AudioSource>();
    s->setClip("hum");
    s->loop = true;
    s->playOnAwake = true;
    frames(1);
    EXPECT_EQ(audio.playCount("hum"), 0);
    rig->setActive(true);
    EXPECT_TRUE(s->isPlaying());
    rig->setActive(false);
    rig->setActive(true);
    EXPECT_EQ(audio.playCount("hum"), 2);
    frames(600);  // ten seconds: the hum loops
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(Sources, FieldChangesReachThePlayingVoiceAtTheEndOfTheFrame) {
    AudioSource* s = makeSource("radio");
    s->play();
    frames(1);
    s->volume = 0.3f;
    s->pitch = 1.5f;
    s->loop = true;
    EXPECT_FLOAT_EQ(voiceOf("radio_clip")->params.volume, 1.0f);
    frames(1);
    const engine::VoiceInfo* v = voiceOf("radio_clip");
    EXPECT_FLOAT_EQ(v->params.volume, 0.3f);
    EXPECT_FLOAT_EQ(v->params.pitch, 1.5f);
    EXPECT_TRUE(v->params.loop);

    // Mute silences the voice without stopping it.
    s->mute = true;
    frames(1);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(voiceOf("radio_clip")->params.volume, 0.0f);
}

TEST_F(Sources, FieldListReadsAndSetsTheSource) {
    AudioSource* s = makeSource("rig", true);
    engine::Fields f;
    s->reflect(f);

    EXPECT_EQ(f.find("isPlaying")->get(), false);
    EXPECT_FALSE(f.find("isPlaying")->set);  // read-only
    s->play();
    EXPECT_EQ(f.find("isPlaying")->get(), true);

    EXPECT_TRUE(f.find("volume")->set(0.25));
    frames(1);
    EXPECT_FLOAT_EQ(voiceOf("rig_clip")->params.volume, 0.25f);

    EXPECT_EQ(f.find("clip")->get(), "rig_clip");
    EXPECT_TRUE(f.find("clip")->set("chime"));
    EXPECT_EQ(s->clipName(), "chime");
    EXPECT_FALSE(f.find("clip")->set("no_such_clip"));
    EXPECT_FALSE(f.find("clip")->set(3));
    EXPECT_EQ(s->clipName(), "chime");
    for (const char* name : {"pitch", "loop", "playOnAwake", "mute"})
        EXPECT_NE(f.find(name), nullptr) << name;
}

TEST(AudioSourceWithoutAudio, PlayingIsHarmless) {
    audiotest::registerTestClips();
    engine::Engine engine;  // no audio subsystem installed
    auto* s = engine.world().createObject("lonely")->addComponent<AudioSource>();
    s->setClip("blip");
    s->play();
    s->playOneShot("chime");
    EXPECT_FALSE(s->isPlaying());
    engine.runFrame(audiotest::kFrame);
}

// The desktop settings' volumes: master x music for the music, master x effects for
// the rest, heard by the end of the frame that moves a slider.
TEST_F(Sources, TheVolumeSettingsSetTheBusesTheSourcesPlayOn) {
    AudioSource* tune = makeSource("tune", true);
    tune->music = true;
    AudioSource* bang = makeSource("bang");
    tune->play();
    bang->play();
    frames(1);
    EXPECT_EQ(voiceOf("tune_clip")->params.bus, engine::AudioBus::Music);
    EXPECT_EQ(voiceOf("bang_clip")->params.bus, engine::AudioBus::Effects);
    engine.settings().masterVolume = 50;
    engine.settings().musicVolume = 40;
    engine.settings().effectsVolume = 100;
    engine.settingsChanged();
    frames(1);
    EXPECT_FLOAT_EQ(audio.mixer().busVolume(engine::AudioBus::Music), 0.2f);
    EXPECT_FLOAT_EQ(audio.mixer().busVolume(engine::AudioBus::Effects), 0.5f);
    EXPECT_FLOAT_EQ(voiceOf("tune_clip")->params.volume, 1.0f) << "the source's own volume stays";
}
