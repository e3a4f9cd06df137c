#pragma once
// A sound on a scene object: a clip with a volume, a pitch and a loop flag, played on
// demand (or as the object is shown, with playOnAwake), plus fire-and-forget
// one-shots on top.
//
// Contracts:
//  - A source only sounds while its object is shown: hiding or destroying the object
//    (or switching the component off) stops its clip and its one-shots.
//  - play() restarts the clip from the beginning if it is already playing.
//  - volume, pitch, loop and mute may be changed at any time, also through the field
//    list; a playing clip picks the change up at the end of the frame. mute keeps the
//    clip running silently, so unmuting resumes where it would be.
//  - isPlaying() is about the clip, not the one-shots.
//  - Playing with no audio subsystem, no clip or on a hidden object logs a warning and
//    does nothing.

#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource : public Component {
public:
    ~AudioSource() override;

    float volume = 1.0f;  // 0 and up
    float pitch = 1.0f;   // playback rate
    bool loop = false;
    bool playOnAwake = false;  // play each time the object is shown
    bool mute = false;
    // Plays on the music bus (the music volume), else on the effects bus.
    bool music = false;

    // The clip, by library name ("thud") or by pointer. An unknown name logs a
    // warning and leaves the source without a clip.
    void setClip(std::string_view name);
    void setClip(ClipPtr clip);
    const ClipPtr& clip() const { return m_clip; }
    // The clip's name, or "" without one.
    std::string clipName() const { return m_clip ? m_clip->name() : std::string(); }

    void play();
    void stop();  // the clip and the one-shots
    bool isPlaying() const;
    // Plays `clip` once at `volumeScale` times the source's volume, alongside whatever
    // else the source plays. Does not change the source's clip.
    void playOneShot(const ClipPtr& clip, float volumeScale = 1.0f);
    void playOneShot(std::string_view clipName, float volumeScale = 1.0f);
    // One-shots of this source still sounding.
    int oneShotsPlaying() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void reflect(Fields& f) override;

    // ---- for AudioSystem ---------------------------------------------------------------
    // End of frame: pass field changes to the playing voice, forget finished one-shots.
    void syncVoice(AudioSystem& audio);
    // The system is going away before this source.
    void detachFromSystem() { m_system = nullptr; }

private:
    VoiceParams currentParams() const;
    AudioSystem* system(const char* action);
    void leaveSystem();

    ClipPtr m_clip;
    AudioSystem* m_system = nullptr;  // set while registered (shown)
    VoiceId m_voice;
    std::vector<VoiceId> m_oneShots;
    bool m_warned = false;
};

}  // namespace engine
