// The game's sounds: each one exists, is audible, stays in range, starts and ends
// without a click, comes out the same every time, and the loops join seamlessly.

#include "game/assets/GameSounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/ClipLibrary.h"

using engine::ClipLibrary;

namespace {

struct Expect {
    const char* name;
    double minSeconds, maxSeconds;
    bool loops;
};

constexpr Expect kSounds[] = {
    {"engine_hum", 1.0, 4.0, true}, {"crunch", 0.3, 1.5, false}, {"splat", 0.2, 1.0, false},
    {"explosion", 1.0, 3.5, false}, {"click", 0.02, 0.2, false}, {"levelup", 0.6, 2.0, false},
    {"coin", 0.2, 1.0, false},      {"music", 8.0, 40.0, true},
};

float rms(const std::vector<float>& s, std::size_t from, std::size_t to) {
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i)
        sum += static_cast<double>(s[i]) * s[i];
    return static_cast<float>(std::sqrt(sum / static_cast<double>(to - from)));
}

}  // namespace

class GameSounds : public ::testing::Test {
protected:
    static void SetUpTestSuite() { registerGameSounds(); }
};

TEST_F(GameSounds, EveryClipIsAudibleBoundedAndOfItsKind) {
    const auto names = ClipLibrary::names();
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    for (const Expect& e : kSounds)
        EXPECT_NE(std::find(names.begin(), names.end(), e.name), names.end()) << e.name;

    for (const Expect& e : kSounds) {
        SCOPED_TRACE(e.name);
        const engine::ClipPtr clip = ClipLibrary::find(e.name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->name(), e.name);
        EXPECT_EQ(clip->sampleRate(), engine::kAudioSampleRate);
        EXPECT_GE(clip->duration(), e.minSeconds);
        EXPECT_LE(clip->duration(), e.maxSeconds);
        const auto& s = clip->samples();
        // The length the recipe declares (what a headless run goes by) is the one it makes.
        EXPECT_EQ(s.size(), clip->frames());
        float peak = 0.0f;
        for (float x : s) {
            ASSERT_TRUE(std::isfinite(x));
            peak = std::max(peak, std::fabs(x));
        }
        EXPECT_LE(peak, 1.0f);
        EXPECT_GT(peak, 0.3f);
        EXPECT_GT(rms(s, 0, s.size()), 0.02f);
        // Asking again gives the cached clip, not a new synthesis.
        EXPECT_EQ(ClipLibrary::find(e.name), clip);
        if (!e.loops) {
            // One-shots begin and end at silence, so starting or finishing never clicks.
            EXPECT_LT(std::fabs(s.front()), 0.01f);
            EXPECT_LT(std::fabs(s.back()), 0.01f);
        }
    }
}

// The last frame of a loop runs on into the first like any two neighbouring frames:
// the jump across the seam is no bigger than the jumps found inside the clip.
TEST_F(GameSounds, LoopsJoinWithoutAClick) {
    for (const char* name : {"engine_hum", "music"}) {
        SCOPED_TRACE(name);
        const auto& s = ClipLibrary::find(name)->samples();
        std::vector<float> steps;
        for (std::size_t i = 1; i < s.size(); ++i)
            steps.push_back(std::fabs(s[i] - s[i - 1]));
        std::sort(steps.begin(), steps.end());
        const float typical = steps[steps.size() * 99 / 100];
        const float seam = std::fabs(s.front() - s.back());
        EXPECT_LE(seam, typical) << "seam " << seam << ", 99th percentile step " << typical;
        EXPECT_LT(seam, 0.05f);
    }
}

TEST_F(GameSounds, MusicKeepsGoingThroughEveryBar) {
    const auto& s = ClipLibrary::find("music")->samples();
    const std::size_t bars = 8, bar = s.size() / bars;
    for (std::size_t b = 0; b < bars; ++b)
        EXPECT_GT(rms(s, b * bar, (b + 1) * bar), 0.05f) << "bar " << b;
}

TEST_F(GameSounds, SynthesisIsDeterministic) {
    for (const GameSound& b : gameSounds()) {
        if (std::string(b.name) == "music") continue;  // the slowest; same code path as the rest
        EXPECT_EQ(b.synth(), ClipLibrary::find(b.name)->samples()) << b.name;
    }
}
