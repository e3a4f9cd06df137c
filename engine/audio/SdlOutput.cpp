#include "engine/audio/SdlOutput.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <type_traits>

#include "engine/core/Log.h"

namespace engine {
namespace {
// 512 frames at 48 kHz: about 11 ms of latency, small enough that a hit sounds with
// the hit, large enough that a busy machine does not starve the device.
constexpr int kDeviceFrames = 512;

// SDL's device format struct, named through the signature of the call that fills it
// (the obtained-format argument), so this file only spells out SDL's functions.
template <typename Fn>
struct ObtainedFormat;
template <typename R, typename A, typename B, typename C, typename D, typename E>
struct ObtainedFormat<R (*)(A, B, C, D, E)> {
    using type = std::remove_pointer_t<D>;
};
using DeviceFormat = ObtainedFormat<decltype(&SDL_OpenAudioDevice)>::type;

// Whether the kernel lists a sound card. Without one, SDL's ALSA driver still tries
// the "default" device and ALSA prints its own raw error lines to standard error
// before we can say anything; a sound server can still play elsewhere.
bool hasSoundCard() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/snd", ec))
        if (entry.path().filename().string().starts_with("pcmC")) return true;
    return false;
}
}  // namespace

std::unique_ptr<SdlOutput> SdlOutput::open(Mixer& mixer, MixerCommandQueue& queue,
                                           const std::atomic<bool>& paused) {
    // Without a card only the sound servers are worth a try; a driver the user named
    // in SDL_AUDIODRIVER is always taken as given.
    if (!SDL_getenv("SDL_AUDIODRIVER") && !hasSoundCard())
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "pipewire,pulseaudio");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logWarning("audio", "no audio driver ({}); sound is off", SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<SdlOutput> out(new SdlOutput(mixer, queue, paused));
    out->m_inbox.reserve(MixerCommandQueue::kCapacity);

    DeviceFormat want{};
    want.freq = kAudioSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = kDeviceFrames;
    want.callback = &SdlOutput::callback;
    want.userdata = out.get();
    DeviceFormat have{};
    // Take the device's own rate and block size; take its format only if it is one we
    // mix to directly, else let SDL convert from 16-bit.
    out->m_device =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_FORMAT_CHANGE |
                                SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (out->m_device != 0 && have.format != AUDIO_F32SYS && have.format != AUDIO_S16SYS) {
        SDL_CloseAudioDevice(out->m_device);
        want.format = AUDIO_S16SYS;
        out->m_device =
            SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    }
    if (out->m_device == 0) {
        logWarning("audio", "no audio device could be opened ({}); sound is off", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    out->m_float = have.format == AUDIO_F32SYS;
    out->m_scratch.resize(static_cast<std::size_t>(std::max<int>(have.samples, kDeviceFrames)) * 2);
    // The device opens paused, so the mixer is not running yet.
    mixer.setOutputRate(have.freq);
    logInfo("audio", "device open: driver {}, {} Hz, {} channels, {}, {} frames a block",
            SDL_GetCurrentAudioDriver(), have.freq, have.channels,
            out->m_float ? "float" : "16-bit", have.samples);
    SDL_PauseAudioDevice(out->m_device, 0);
    return out;
}

SdlOutput::~SdlOutput() {
    if (m_device != 0) {
        SDL_CloseAudioDevice(m_device);  // waits for a running callback
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlOutput::callback(void* self, std::uint8_t* stream, int bytes) {
    static_cast<SdlOutput*>(self)->fill(stream, bytes);
}

// The device thread. Nothing here allocates, logs or waits for the main thread.
void SdlOutput::fill(std::uint8_t* stream, int bytes) {
    if (m_queue.tryTake(m_inbox)) m_mixer.applyAll(m_inbox);
    if (m_paused.load(std::memory_order_acquire)) {
        std::memset(stream, 0, static_cast<std::size_t>(bytes));
        return;
    }
    if (m_float) {
        m_mixer.mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
        return;
    }
    auto* out = reinterpret_cast<std::int16_t*>(stream);
    int frames = bytes / static_cast<int>(2 * sizeof(std::int16_t));
    const int block = static_cast<int>(m_scratch.size() / 2);
    while (frames > 0) {
        const int n = std::min(frames, block);
        m_mixer.mix(m_scratch.data(), n);
        for (int i = 0; i < 2 * n; ++i)
            out[i] = static_cast<std::int16_t>(std::lround(m_scratch[i] * 32767.0f));
        out += 2 * n;
        frames -= n;
    }
}

}  // namespace engine
