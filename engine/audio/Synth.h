#pragma once
// Building blocks for synthesized sounds: seeded noise, oscillators, envelopes,
// filters and buffer helpers, for the recipes handed to ClipLibrary::add. Times are
// in seconds, rates in Hz, all at kAudioSampleRate.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Random.h"

namespace engine::synth {

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kTwoPi = 2.0f * kPi;
inline constexpr float kRate = static_cast<float>(kAudioSampleRate);

inline int framesFor(float seconds) {
    return static_cast<int>(std::lround(seconds * kRate));
}
inline float noteHz(float midi) {
    return 440.0f * std::pow(2.0f, (midi - 69.0f) / 12.0f);
}

// White noise in [-1, 1], seeded so a clip comes out the same on every run.
class Noise {
public:
    explicit Noise(std::uint64_t seed) : m_rng(seed) {}
    float white() { return m_rng.range(-1.0f, 1.0f); }
    float uniform(float lo, float hi) { return m_rng.range(lo, hi); }

private:
    Random m_rng;
};

inline std::uint64_t seedFrom(std::string_view name) {
    std::uint64_t h = 1469598103934665603ULL;
    for (char c : name)
        h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    return h;
}

// Topology-preserving state-variable filter: low, band and high outputs at once, with
// a cutoff that may change every sample (sweeps).
class Svf {
public:
    struct Out {
        float low, band, high;
    };
    Out process(float x, float cutoffHz, float resonance /* 0.5 soft .. 20 ringing */) {
        const float g = std::tan(kPi * std::fmin(cutoffHz, kRate * 0.45f) / kRate);
        const float k = 1.0f / resonance;
        const float a1 = 1.0f / (1.0f + g * (g + k));
        const float v3 = x - m_ic2;
        const float v1 = a1 * m_ic1 + g * a1 * v3;
        const float v2 = m_ic2 + g * v1;
        m_ic1 = 2.0f * v1 - m_ic1;
        m_ic2 = 2.0f * v2 - m_ic2;
        return {v2, v1, x - k * v1 - v2};
    }

private:
    float m_ic1 = 0.0f, m_ic2 = 0.0f;
};

// One-pole low-pass: cheap smoothing and rumble.
class OnePole {
public:
    float low(float x, float cutoffHz) {
        const float a = 1.0f - std::exp(-kTwoPi * cutoffHz / kRate);
        m_z += a * (x - m_z);
        return m_z;
    }

private:
    float m_z = 0.0f;
};

// Phase accumulator in cycles [0, 1).
class Phase {
public:
    float next(float hz) {
        const float p = m_phase;
        m_phase += hz / kRate;
        m_phase -= std::floor(m_phase);
        return p;
    }

private:
    float m_phase = 0.0f;
};

inline float sine(float phase) {
    return std::sin(kTwoPi * phase);
}
inline float saw(float phase) {
    return 2.0f * phase - 1.0f;
}
inline float square(float phase, float width = 0.5f) {
    return phase < width ? 1.0f : -1.0f;
}
inline float triangle(float phase) {
    return 1.0f - 4.0f * std::fabs(phase - 0.5f);
}

// Exponential decay that falls to -60 dB after `t60` seconds.
inline float decay(float t, float t60) {
    return std::exp(-6.9078f * t / t60);
}
// Attack-decay: a linear rise over `attack`, then exponential decay.
inline float pluck(float t, float attack, float t60) {
    if (t < 0.0f) return 0.0f;
    if (t < attack) return t / attack;
    return decay(t - attack, t60);
}

// Soft saturation: warmth and punch without hard edges.
inline float drive(float x, float amount) {
    return std::tanh(x * amount) / std::tanh(amount);
}

// Scales the buffer so its loudest sample has magnitude `peak`.
inline void normalize(std::vector<float>& buf, float peak) {
    float m = 0.0f;
    for (float s : buf)
        m = std::fmax(m, std::fabs(s));
    if (m <= 0.0f) return;
    const float k = peak / m;
    for (float& s : buf)
        s *= k;
}

// Short linear fades at both ends of a one-shot, so it starts and stops without a click.
inline void fadeEnds(std::vector<float>& buf, float inSeconds, float outSeconds) {
    const int n = static_cast<int>(buf.size());
    const int fi = std::min(n, framesFor(inSeconds));
    const int fo = std::min(n, framesFor(outSeconds));
    for (int i = 0; i < fi; ++i)
        buf[i] *= static_cast<float>(i) / static_cast<float>(fi);
    for (int i = 0; i < fo; ++i)
        buf[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(fo);
}

// Turns a buffer of `loopFrames + tail` frames into a seamless loop of `loopFrames`:
// the tail (what would have followed the loop's end) is crossfaded over the start, so
// the last frame runs straight on into the first.
inline void crossfadeLoop(std::vector<float>& buf, int loopFrames) {
    const int tail = static_cast<int>(buf.size()) - loopFrames;
    for (int i = 0; i < tail; ++i) {
        const float w = static_cast<float>(i) / static_cast<float>(tail);
        buf[i] = buf[i] * w + buf[loopFrames + i] * (1.0f - w);
    }
    buf.resize(loopFrames);
}

}  // namespace engine::synth
