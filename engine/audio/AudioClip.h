#pragma once
// A sound: mono float samples in [-1, 1] at a fixed sample rate, with a name.
//
// Clips are immutable once made and shared (std::shared_ptr<const AudioClip>) between
// the game, audio sources and the mixer thread, so a clip lives as long as any voice
// still reads it. The built-in sounds come from ClipLibrary.
//
// A clip can also be made from a recipe: its samples are synthesized the first time
// anything reads them (or ahead of that, by ClipLibrary's worker thread), so a scene
// can hand clips to its audio sources without paying for the sounds up front. A recipe
// that knows its length ahead gives it too: the clip then answers frames() and duration()
// without making its samples, which is all a run without a sound device ever asks.

#include <atomic>
#include <cassert>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

inline constexpr int kAudioSampleRate = 48000;  // every clip we synthesize, and the mixer

class AudioClip {
public:
    using Recipe = std::function<std::vector<float>()>;

    AudioClip(std::string name, std::vector<float> samples, int sampleRate = kAudioSampleRate)
        : m_name(std::move(name)), m_samples(std::move(samples)), m_sampleRate(sampleRate) {
        m_made.store(true, std::memory_order_release);
    }
    // Samples made by `recipe` on first read, on whichever thread reads first.
    AudioClip(std::string name, Recipe recipe, int sampleRate = kAudioSampleRate)
        : m_name(std::move(name)), m_recipe(std::move(recipe)), m_sampleRate(sampleRate) {}
    // As above, for a recipe that always makes exactly `frames` samples (the length
    // comes before the recipe, so it is never taken for a sample rate).
    AudioClip(std::string name, std::size_t frames, Recipe recipe,
              int sampleRate = kAudioSampleRate)
        : m_name(std::move(name)),
          m_recipe(std::move(recipe)),
          m_declaredFrames(frames),
          m_sampleRate(sampleRate) {}

    const std::string& name() const { return m_name; }
    const std::vector<float>& samples() const {
        make();
        return m_samples;
    }
    // The length in frames; a clip whose recipe declared its length does not make its
    // samples to answer.
    std::size_t frames() const {
        return m_declaredFrames != kUnknown ? m_declaredFrames : samples().size();
    }
    int sampleRate() const { return m_sampleRate; }
    // Seconds at pitch 1.
    double duration() const {
        return static_cast<double>(frames()) / static_cast<double>(m_sampleRate);
    }
    // Whether the samples exist yet (reading them makes them).
    bool made() const { return m_made.load(std::memory_order_acquire); }
    // Makes the samples now if they are not yet made.
    void make() const {
        if (made()) return;
        std::call_once(m_once, [this] {
            if (m_recipe) m_samples = m_recipe();
            assert((m_declaredFrames == kUnknown || m_samples.size() == m_declaredFrames) &&
                   "a clip's recipe made another length than it declared");
            m_recipe = nullptr;
            m_made.store(true, std::memory_order_release);
        });
    }

private:
    static constexpr std::size_t kUnknown = static_cast<std::size_t>(-1);

    std::string m_name;
    mutable Recipe m_recipe;
    std::size_t m_declaredFrames = kUnknown;
    mutable std::vector<float> m_samples;
    mutable std::once_flag m_once;
    mutable std::atomic<bool> m_made{false};
    int m_sampleRate;
};

using ClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
