#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// Voices are summed in chunks of this many frames; the accumulator never grows, so
// the device callback does not allocate.
constexpr int kChunkFrames = 1024;
}  // namespace

// ---- command hand-over -------------------------------------------------------------------

bool MixerCommandQueue::push(MixerCommand command) {
    std::lock_guard lock(m_mutex);
    if (m_pending.size() >= kCapacity) return false;
    m_pending.push_back(std::move(command));
    return true;
}

bool MixerCommandQueue::tryTake(std::vector<MixerCommand>& out) {
    std::unique_lock lock(m_mutex, std::try_to_lock);
    if (!lock.owns_lock()) return false;
    // `out` arrives empty; swapping hands the main thread an empty vector that keeps
    // its capacity, so neither side reallocates in the steady state.
    out.swap(m_pending);
    return true;
}

std::size_t MixerCommandQueue::pendingForTest() {
    std::lock_guard lock(m_mutex);
    return m_pending.size();
}

// ---- mixer -----------------------------------------------------------------------------

Mixer::Mixer(int outputRate) : m_outputRate(outputRate), m_acc(kChunkFrames) {}

float Mixer::limit(float x) {
    if (std::isnan(x)) return 0.0f;
    const float a = std::fabs(x);
    if (a <= kLimiterKnee) return x;
    constexpr float kRoom = 1.0f - kLimiterKnee;
    // Slope 1 at the knee, approaching full scale without reaching it.
    const float over = a - kLimiterKnee;
    const float bent = std::isinf(over) ? 1.0f : kLimiterKnee + over / (1.0f + over / kRoom);
    return std::copysign(std::min(bent, 1.0f), x);
}

void Mixer::apply(const MixerCommand& c) {
    if (c.type == MixerCommand::Type::SetMasterVolume) {
        m_master = std::max(0.0f, c.value);
        return;
    }
    if (c.type == MixerCommand::Type::SetBusVolume) {
        // The voices on the bus ramp to it over their next block, as on a volume change.
        if (c.slot < kAudioBusCount) m_bus[c.slot] = std::max(0.0f, c.value);
        return;
    }
    if (c.type == MixerCommand::Type::StopAll) {
        for (Voice& v : m_voices)
            if (v.active && v.fadeLeft < 0) v.fadeLeft = kStopFadeFrames;
        return;
    }
    if (c.slot >= kMaxVoices) return;
    Voice& v = m_voices[c.slot];
    switch (c.type) {
        case MixerCommand::Type::Start:
            v.clip = c.clip;
            v.generation = c.generation;
            v.params = c.params;
            v.position = 0.0;
            v.gain = targetGain(v);
            v.fadeLeft = -1;
            v.active = true;
            if (!v.clip || v.clip->frames() == 0)
                end(c.slot);
            else
                publish(c.slot);
            break;
        case MixerCommand::Type::Stop:
            if (v.active && v.generation == c.generation && v.fadeLeft < 0)
                v.fadeLeft = kStopFadeFrames;
            break;
        case MixerCommand::Type::SetParams:
            if (v.active && v.generation == c.generation) v.params = c.params;
            break;
        default:
            break;
    }
}

void Mixer::applyAll(std::vector<MixerCommand>& commands) {
    for (const MixerCommand& c : commands)
        apply(c);
    commands.clear();
}

void Mixer::end(int slot) {
    Voice& v = m_voices[slot];
    v.active = false;
    v.clip.reset();  // clips are cached by the library, so this is never the last owner
    m_shared[slot].ended.store(v.generation, std::memory_order_release);
}

void Mixer::publish(int slot) {
    const Voice& v = m_voices[slot];
    const auto frame = static_cast<std::uint64_t>(std::max(0.0, v.position)) & 0xffffffffu;
    m_shared[slot].progress.store(static_cast<std::uint64_t>(v.generation) << 32 | frame,
                                  std::memory_order_release);
}

double Mixer::publishedFrame(int slot, std::uint32_t generation) const {
    const std::uint64_t p = m_shared[slot].progress.load(std::memory_order_acquire);
    if (static_cast<std::uint32_t>(p >> 32) != generation) return -1.0;
    return static_cast<double>(p & 0xffffffffu);
}

int Mixer::activeVoices() const {
    int n = 0;
    for (const Voice& v : m_voices)
        n += v.active ? 1 : 0;
    return n;
}

bool Mixer::render(Voice& v, float* acc, int frames) {
    const float* s = v.clip->samples().data();
    const auto n = static_cast<std::int64_t>(v.clip->frames());
    const double step =
        std::max(0.0f, v.params.pitch) * v.clip->sampleRate() / static_cast<double>(m_outputRate);
    if (step == 0.0) return true;  // pitch 0 holds the voice where it is, silent
    const float target = targetGain(v);

    // Common case: clip rate, steady gain, on a whole frame: a straight multiply-add
    // over contiguous runs of the clip.
    if (step == 1.0 && v.fadeLeft < 0 && v.gain == target && v.position == std::floor(v.position)) {
        auto p = static_cast<std::int64_t>(v.position);
        int done = 0;
        while (done < frames) {
            const int run = static_cast<int>(std::min<std::int64_t>(frames - done, n - p));
            const float* src = s + p;
            float* dst = acc + done;
            for (int i = 0; i < run; ++i)
                dst[i] += src[i] * target;
            done += run;
            p += run;
            if (p >= n) {
                if (!v.params.loop) return false;
                p = 0;
            }
        }
        v.position = static_cast<double>(p);
        return true;
    }

    // General case: linear interpolation between clip frames, the gain ramped across
    // the block (no zipper noise on volume changes), the stop fade applied per frame.
    double pos = v.position;
    float g = v.gain;
    const float dg = (target - g) / static_cast<float>(frames);
    const auto length = static_cast<double>(n);
    for (int i = 0; i < frames; ++i) {
        const auto i0 = static_cast<std::int64_t>(pos);
        const float frac = static_cast<float>(pos - static_cast<double>(i0));
        const float a = s[i0];
        const float b = i0 + 1 < n ? s[i0 + 1] : (v.params.loop ? s[0] : 0.0f);
        float fade = 1.0f;
        if (v.fadeLeft >= 0) {
            fade = static_cast<float>(v.fadeLeft) / static_cast<float>(kStopFadeFrames);
            if (--v.fadeLeft < 0) return false;
        }
        acc[i] += (a + (b - a) * frac) * g * fade;
        g += dg;
        pos += step;
        if (pos >= length) {
            if (!v.params.loop) return false;
            pos = std::fmod(pos, length);
        }
    }
    v.position = pos;
    v.gain = target;
    return true;
}

bool Mixer::skip(Voice& v, int frames) {
    if (v.fadeLeft >= 0) {
        v.fadeLeft -= frames;
        if (v.fadeLeft < 0) return false;
    }
    const double step =
        std::max(0.0f, v.params.pitch) * v.clip->sampleRate() / static_cast<double>(m_outputRate);
    const auto length = static_cast<double>(v.clip->frames());
    v.position += step * frames;
    v.gain = targetGain(v);
    if (v.position >= length) {
        if (!v.params.loop) return false;
        v.position = std::fmod(v.position, length);
    }
    return true;
}

void Mixer::mix(float* out, int frames) {
    while (frames > 0) {
        const int chunk = std::min(frames, kChunkFrames);
        float* acc = m_acc.data();
        std::fill(acc, acc + chunk, 0.0f);
        for (int slot = 0; slot < kMaxVoices; ++slot) {
            Voice& v = m_voices[slot];
            if (!v.active) continue;
            if (render(v, acc, chunk))
                publish(slot);
            else
                end(slot);
        }
        // Clips are mono and centred: both channels carry the limited sum.
        for (int i = 0; i < chunk; ++i) {
            const float y = limit(acc[i] * m_master);
            out[2 * i] = y;
            out[2 * i + 1] = y;
        }
        out += 2 * chunk;
        frames -= chunk;
    }
}

void Mixer::advance(int frames) {
    if (frames <= 0) return;
    for (int slot = 0; slot < kMaxVoices; ++slot) {
        Voice& v = m_voices[slot];
        if (!v.active) continue;
        if (skip(v, frames))
            publish(slot);
        else
            end(slot);
    }
}

}  // namespace engine
