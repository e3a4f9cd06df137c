#pragma once
// The audio subsystem: voices playing clips, the master and bus volumes, pausing, and the
// counters tests and scripts read.
//
// Two backends. Sdl opens the sound device (48 kHz stereo, float or 16-bit) and mixes
// in its callback; if no device can be opened it logs a warning and carries on as
// Null. Null has no device: the mixer still takes every command and moves its voices
// on by each frame's unscaled time, so a headless run knows exactly which sounds are
// playing, and a one-shot ends after its clip's length in frames.
//
// Frame: sounds asked for during a frame are handed to the mixer at once (Sdl) or at
// the end of the frame (Null); voices that ended are noticed at the start and the end
// of each frame. Audio follows unscaled time: a time scale of 0 does not stop sounds,
// setPaused does.
//
// Main thread only, except where noted.

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Engine.h"

namespace engine {

class AudioSource;
class SdlOutput;

enum class AudioBackend { Null, Sdl };

// One playing sound. Reads as none once that sound has ended or been stopped, even if
// its slot now plays another one.
struct VoiceId {
    std::uint16_t slot = 0;
    std::uint32_t generation = 0;  // 0: no voice
    explicit operator bool() const { return generation != 0; }
    friend bool operator==(VoiceId, VoiceId) = default;
};

struct VoiceInfo {
    VoiceId id;
    std::string clip;
    VoiceParams params;
    bool oneShot = false;
    double seconds = 0.0;  // how far it has played, in clip time
};

class AudioSystem : public Subsystem {
public:
    // Adds the audio subsystem to `engine`. Asking for Sdl without a usable device
    // gives Null (see backend()).
    static AudioSystem& install(Engine& engine, AudioBackend backend);
    // The current engine's audio, or nullptr.
    static AudioSystem* get();

    AudioSystem(Engine& engine, AudioBackend backend);
    ~AudioSystem() override;

    const char* name() const override { return "audio"; }
    // The backend actually running.
    AudioBackend backend() const { return m_backend; }
    int outputRate() const { return m_mixer.outputRate(); }

    // ---- voices ----------------------------------------------------------------------
    // Starts a clip. A one-shot is counted apart and, when every voice is busy, is
    // the first kind of sound to give up its voice. Returns no voice (after a logged
    // warning) for a missing clip or when every voice is a busy loop.
    VoiceId play(const ClipPtr& clip, VoiceParams params = {}, bool oneShot = false);
    VoiceId play(std::string_view clipName, VoiceParams params = {}, bool oneShot = false);
    void stop(VoiceId id);
    void stopAll();
    void setParams(VoiceId id, VoiceParams params);
    bool isPlaying(VoiceId id) const;
    int voicesPlaying() const;
    // Every playing voice, by slot.
    std::vector<VoiceInfo> voices() const;

    // ---- master ----------------------------------------------------------------------
    void setMasterVolume(float volume);  // 0 and up, 1 as made
    float masterVolume() const { return m_masterVolume; }
    // A bus's gain, 0 and up. The engine's desktop settings set both (master x music,
    // master x effects) by the end of the frame they change in.
    void setBusVolume(AudioBus bus, float volume);
    float busVolume(AudioBus bus) const { return m_busVolume[static_cast<int>(bus)]; }
    // The window pauses audio when it loses focus. Voices keep their place; sounds
    // asked for while paused start when play resumes.
    void setPaused(bool paused);
    // The window lost the player: the sound waits for them.
    void applicationPaused(bool paused) override { setPaused(paused); }
    bool paused() const { return m_paused; }

    // ---- counters --------------------------------------------------------------------
    // Sounds asked for since start-up (or resetCounters), by clip name; a one-shot
    // counts as a play and as a one-shot.
    int playCount(std::string_view clip) const;
    int oneShotCount(std::string_view clip) const;
    int totalPlays() const;
    std::map<std::string, int, std::less<>> playCounts() const;
    void resetCounters();

    // ---- audio sources (AudioSource registers while shown) ---------------------------
    void addSource(AudioSource* source);
    void removeSource(AudioSource* source);

    // ---- frame hooks -----------------------------------------------------------------
    void beginFrame() override;
    void endFrame() override;

    // The mixer the voices live in. Read-only from the main thread, and only its
    // lock-free reports unless the backend is Null.
    const Mixer& mixer() const { return m_mixer; }

private:
    struct Slot {
        std::uint32_t generation = 0;
        bool playing = false;
        bool oneShot = false;
        ClipPtr clip;
        VoiceParams params;
        std::uint64_t startedAt = 0;  // order of starts, for voice stealing
    };
    struct Counts {
        int plays = 0;
        int oneShots = 0;
    };

    void send(MixerCommand command);
    void collectEnded();
    void followVolumeSettings();
    int pickSlot();

    Engine& m_engine;
    AudioBackend m_backend = AudioBackend::Null;
    Mixer m_mixer;
    MixerCommandQueue m_queue;
    std::vector<MixerCommand> m_inbox;  // Null: commands taken from the queue each frame
    std::unique_ptr<SdlOutput> m_output;
    std::vector<Slot> m_slots;
    std::uint32_t m_nextGeneration = 0;
    std::uint64_t m_startSerial = 0;
    float m_masterVolume = 1.0f;
    std::array<float, kAudioBusCount> m_busVolume{1.0f, 1.0f};
    bool m_settingsSeen = false;
    std::uint64_t m_settingsRevision = 0;
    bool m_paused = false;
    std::atomic<bool> m_mixPaused{false};  // what the mixing thread sees
    double m_clockFrames = 0.0;            // Null: output frames owed by elapsed time
    std::int64_t m_framesAdvanced = 0;
    bool m_warnedFull = false, m_warnedNoVoice = false;
    std::map<std::string, Counts, std::less<>> m_counts;
    std::vector<AudioSource*> m_sources;
};

}  // namespace engine
