#pragma once
// The sound device (private to engine/audio): opens SDL's default output and runs the
// mixer in its callback. Game code never sees SDL; AudioSystem owns one of these.

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/Mixer.h"

namespace engine {

class SdlOutput {
public:
    // Opens the default device and starts it; nullptr (after a logged warning) when
    // there is no audio driver or no device. Sets `mixer`'s output rate to the device's.
    // `mixer`, `queue` and `paused` must outlive the output.
    static std::unique_ptr<SdlOutput> open(Mixer& mixer, MixerCommandQueue& queue,
                                           const std::atomic<bool>& paused);
    ~SdlOutput();
    SdlOutput(const SdlOutput&) = delete;
    SdlOutput& operator=(const SdlOutput&) = delete;

private:
    SdlOutput(Mixer& mixer, MixerCommandQueue& queue, const std::atomic<bool>& paused)
        : m_mixer(mixer), m_queue(queue), m_paused(paused) {}
    static void callback(void* self, std::uint8_t* stream, int bytes);
    void fill(std::uint8_t* stream, int bytes);

    Mixer& m_mixer;
    MixerCommandQueue& m_queue;
    const std::atomic<bool>& m_paused;
    std::uint32_t m_device = 0;
    bool m_float = true;                // else signed 16-bit
    std::vector<MixerCommand> m_inbox;  // callback side of the hand-over
    std::vector<float> m_scratch;       // 16-bit devices: one block of float frames
};

}  // namespace engine
