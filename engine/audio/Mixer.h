#pragma once
// The software mixer: a fixed set of voice slots, each playing one clip at a volume
// and pitch, summed into an interleaved stereo float block with a soft limiter.
//
// Threads: a Mixer belongs to the mixing thread (the audio device's callback, or the
// main thread for the null device). The main thread never touches it directly: it
// sends MixerCommands through a MixerCommandQueue and reads back, lock-free, which
// voices ended and how far each one got (endedGeneration, publishedFrame).
//
// Voices are addressed by slot and generation; a command for a generation the slot
// no longer plays is ignored, so a late stop never cuts a newer sound.

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

// The two groups of sounds the player sets a volume for: a voice is heard at its own
// volume times its bus's gain (the desktop settings' master x music or effects).
enum class AudioBus : std::uint8_t { Effects, Music };
inline constexpr int kAudioBusCount = 2;

struct VoiceParams {
    float volume = 1.0f;  // linear gain, 0 and up (1 = the clip as made)
    float pitch = 1.0f;   // playback rate; 2 is an octave up and half as long
    bool loop = false;
    AudioBus bus = AudioBus::Effects;
};

struct MixerCommand {
    enum class Type : std::uint8_t {
        Start,
        Stop,
        SetParams,
        SetMasterVolume,
        StopAll,
        SetBusVolume
    };
    Type type = Type::Stop;
    std::uint16_t slot = 0;
    std::uint32_t generation = 0;
    ClipPtr clip;  // Start only
    VoiceParams params;
    float value = 0.0f;  // SetMasterVolume, SetBusVolume (the bus in `slot`)
};

// Hand-over of commands from the main thread to the mixing thread. The main thread
// blocks only for a swap; the mixing thread never blocks: when the lock is busy it
// takes the commands on its next block.
class MixerCommandQueue {
public:
    // Main thread. False when the queue is full (the device has stopped taking commands).
    bool push(MixerCommand command);
    // Mixing thread: moves the pending commands into `out` (which it keeps between
    // calls, so no memory is allocated there once warmed up). False when busy.
    bool tryTake(std::vector<MixerCommand>& out);
    std::size_t pendingForTest();

    static constexpr std::size_t kCapacity = 4096;

private:
    std::mutex m_mutex;
    std::vector<MixerCommand> m_pending;
};

class Mixer {
public:
    static constexpr int kMaxVoices = 32;
    // Frames of the short fade a stopped voice gets, so a stop never clicks.
    static constexpr int kStopFadeFrames = 240;
    // The limiter passes samples below this level untouched and bends louder ones
    // smoothly toward (never past) full scale.
    static constexpr float kLimiterKnee = 0.9f;

    explicit Mixer(int outputRate = kAudioSampleRate);

    // Only before mixing starts (the device reports its real rate when it opens).
    void setOutputRate(int rate) { m_outputRate = rate; }
    int outputRate() const { return m_outputRate; }

    void apply(const MixerCommand& command);
    void applyAll(std::vector<MixerCommand>& commands);  // and clears them

    // Overwrites `out` with `frames` interleaved stereo frames (L R L R ...).
    void mix(float* out, int frames);
    // Moves every voice on by `frames` without making sound (the null device).
    void advance(int frames);

    // ---- what the main thread may read ----------------------------------------------
    // Generation of the last voice in the slot that ended by itself or finished its
    // stop fade; 0 if none yet.
    std::uint32_t endedGeneration(int slot) const {
        return m_shared[slot].ended.load(std::memory_order_acquire);
    }
    // How far the slot's voice of `generation` has played, in clip frames; -1 when
    // the slot reports another generation.
    double publishedFrame(int slot, std::uint32_t generation) const;

    // ---- mixing-thread state (tests, the benchmark) ----------------------------------
    int activeVoices() const;
    float masterVolume() const { return m_master; }
    float busVolume(AudioBus bus) const { return m_bus[static_cast<int>(bus)]; }

    // The limiter on one sample; NaN becomes silence.
    static float limit(float x);

private:
    struct Voice {
        ClipPtr clip;
        std::uint32_t generation = 0;
        VoiceParams params;
        double position = 0.0;  // in clip frames
        float gain = 0.0f;      // current gain, ramped toward params.volume per block
        int fadeLeft = -1;      // >= 0 while fading out after a stop
        bool active = false;
    };
    struct Shared {
        std::atomic<std::uint32_t> ended{0};
        std::atomic<std::uint64_t> progress{0};  // generation << 32 | whole frames played
    };

    void end(int slot);
    void publish(int slot);
    // Adds one voice into the mono accumulator; false when the voice ended.
    bool render(Voice& v, float* acc, int frames);
    // The gain a voice is heard at: its volume times its bus's.
    float targetGain(const Voice& v) const {
        return std::max(0.0f, v.params.volume) * m_bus[static_cast<int>(v.params.bus)];
    }
    bool skip(Voice& v, int frames);

    int m_outputRate;
    float m_master = 1.0f;
    std::array<float, kAudioBusCount> m_bus{1.0f, 1.0f};
    std::array<Voice, kMaxVoices> m_voices;
    std::array<Shared, kMaxVoices> m_shared;
    std::vector<float> m_acc;  // mono sum of one chunk
};

}  // namespace engine
