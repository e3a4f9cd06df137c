#pragma once
// A sound: mono float samples in [-1, 1] at a fixed sample rate, with a name.
//
// Clips are immutable once made and shared (std::shared_ptr<const AudioClip>) between
// the game, audio sources and the mixer thread, so a clip lives as long as any voice
// still reads it. The built-in sounds come from ClipLibrary.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace engine {

inline constexpr int kAudioSampleRate = 48000;  // every clip we synthesize, and the mixer

class AudioClip {
public:
    AudioClip(std::string name, std::vector<float> samples, int sampleRate = kAudioSampleRate)
        : m_name(std::move(name)), m_samples(std::move(samples)), m_sampleRate(sampleRate) {}

    const std::string& name() const { return m_name; }
    const std::vector<float>& samples() const { return m_samples; }
    std::size_t frames() const { return m_samples.size(); }
    int sampleRate() const { return m_sampleRate; }
    // Seconds at pitch 1.
    double duration() const {
        return static_cast<double>(m_samples.size()) / static_cast<double>(m_sampleRate);
    }

private:
    std::string m_name;
    std::vector<float> m_samples;
    int m_sampleRate;
};

using ClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
