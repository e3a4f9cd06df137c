// The mixer on its own, as the device thread drives it: summing, limiting, pitch,
// loops, stop fades and the reports the main thread reads.

#include "engine/audio/Mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "AudioTestSupport.h"

using audiotest::constantClip;
using engine::Mixer;
using engine::MixerCommand;
using engine::VoiceParams;

namespace {

// Applies the command straight to the mixer, with no queue between, so the voice is in place
// before the next mix or advance. The tests number generations from 1, because endedGeneration
// answers 0 while nothing has ended in a slot.
void start(Mixer& m, int slot, std::uint32_t gen, engine::ClipPtr clip, VoiceParams p = {}) {
    m.apply({MixerCommand::Type::Start, static_cast<std::uint16_t>(slot), gen, std::move(clip), p,
             0.0f});
}

std::vector<float> mixFrames(Mixer& m, int frames) {
    // Two floats a frame, left then right. The fill of -7 lies outside anything the limiter lets
    // through, so a sample that mix left unwritten fails the range and value checks.
    std::vector<float> out(2 * frames, -7.0f);
    m.mix(out.data(), frames);
    return out;
}

}  // namespace

TEST(Mixer, SumsVoicesIntoBothChannels) {
    Mixer m;
    start(m, 0, 1, constantClip("a", 0.1, 0.25f));
    // Volume 0.5 halves this clip's 0.25 to 0.125, so each channel should carry 0.375.
    start(m, 1, 2, constantClip("b", 0.1, 0.25f), {0.5f, 1.0f, false});
    const auto out = mixFrames(m, 64);
    for (float s : out)
        EXPECT_FLOAT_EQ(s, 0.25f + 0.125f);

    // The gain travels in the last field; slot and generation play no part. Every sample of the
    // next block must already be at 0.375 * 2 = 0.75, so master volume takes hold at once, and
    // 0.75 is still low enough for the limiter to leave alone.
    m.apply({MixerCommand::Type::SetMasterVolume, 0, 0, nullptr, {}, 2.0f});
    for (float s : mixFrames(m, 64))
        EXPECT_FLOAT_EQ(s, 0.75f);
}

TEST(Mixer, LimiterKeepsEverySampleInRange) {
    struct Case {
        float in, lo, hi;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // Equal bounds demand an exact result; the others leave the shape of the curve free. NaN must
    // come out as 0, and a NaN result would fail both comparisons below.
    const Case cases[] = {
        {0.0f, 0.0f, 0.0f},      {0.5f, 0.5f, 0.5f},
        {-0.9f, -0.9f, -0.9f},  // below the knee: untouched
        {1.0f, 0.9f, 1.0f},      {3.0f, 0.95f, 1.0f},
        {-40.0f, -1.0f, -0.99f}, {inf, 1.0f, 1.0f},
        {-inf, -1.0f, -1.0f},    {std::nanf(""), 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        const float y = Mixer::limit(c.in);
        EXPECT_GE(y, c.lo) << c.in;
        EXPECT_LE(y, c.hi) << c.in;
    }
    // Louder in, louder out: the limiter bends but never folds over.
    float last = 0.0f;
    for (float x = 0.0f; x < 20.0f; x += 0.01f) {
        const float y = Mixer::limit(x);
        EXPECT_GE(y, last);
        // The small allowance lets the curve round to 1 itself for large input.
        EXPECT_LT(y, 1.0f + 1e-6f);
        last = y;
    }
}

TEST(Mixer, ManyLoudVoicesAndBadSamplesStayBounded) {
    Mixer m;
    for (int i = 0; i < Mixer::kMaxVoices; ++i)
        start(m, i, i + 1, constantClip("loud", 0.1, 0.95f), {3.0f, 1.0f, true});
    std::vector<float> bad(4800, std::numeric_limits<float>::quiet_NaN());
    // A second start for slot 0, which already holds a loud loop. NaN added to a sum makes the
    // whole sum NaN, and the clip's 4800 frames outlast the 2048 mixed, so one bad clip could
    // spoil the entire block.
    start(m, 0, 99, std::make_shared<const engine::AudioClip>("nan", bad));
    for (float s : mixFrames(m, 2048)) {
        EXPECT_FALSE(std::isnan(s));
        EXPECT_LE(std::fabs(s), 1.0f);
    }
}

TEST(Mixer, OneShotEndsAfterItsLengthScaledByPitch) {
    struct Case {
        float pitch;
        int framesToEnd;
    };
    // 0.1 s is 4800 frames at 48000 a second; the voice reads `pitch` clip frames per output
    // frame, so 4800 / 2 = 2400 and 4800 / 0.5 = 9600.
    for (const Case c : {Case{1.0f, 4800}, Case{2.0f, 2400}, Case{0.5f, 9600}}) {
        Mixer m;
        start(m, 3, 7, constantClip("c", 0.1), {1.0f, c.pitch, false});
        // Stops one frame short, to pin the end to the exact frame rather than to a block.
        m.advance(c.framesToEnd - 1);
        EXPECT_EQ(m.activeVoices(), 1) << c.pitch;
        EXPECT_EQ(m.endedGeneration(3), 0u);
        m.advance(1);
        EXPECT_EQ(m.activeVoices(), 0) << c.pitch;
        EXPECT_EQ(m.endedGeneration(3), 7u);

        // Mixing and skipping agree on where a voice ends.
        Mixer mixed;
        start(mixed, 3, 7, constantClip("c", 0.1), {1.0f, c.pitch, false});
        mixFrames(mixed, c.framesToEnd - 1);
        EXPECT_EQ(mixed.activeVoices(), 1) << c.pitch;
        // Only the first of these 16 frames still belongs to the voice; the rest must be silence,
        // not samples read past the clip's end.
        const auto tail = mixFrames(mixed, 16);
        EXPECT_EQ(mixed.activeVoices(), 0) << c.pitch;
        EXPECT_FLOAT_EQ(tail.back(), 0.0f);
    }
}

TEST(Mixer, LoopWrapsAndReportsItsPosition) {
    Mixer m;
    start(m, 0, 5, constantClip("loop", 0.1), {1.0f, 1.0f, true});
    // 14500 frames is three full rounds of 4800 with 100 left over, the position expected below.
    m.advance(4800 * 3 + 100);
    EXPECT_EQ(m.activeVoices(), 1);
    EXPECT_DOUBLE_EQ(m.publishedFrame(0, 5), 100.0);
    EXPECT_LT(m.publishedFrame(0, 4), 0.0);  // another generation is not reported
}

TEST(Mixer, StopFadesOutWithoutAClickAndIgnoresStaleGenerations) {
    Mixer m;
    start(m, 0, 1, constantClip("held", 1.0, 0.8f), {1.0f, 1.0f, true});
    // A stop for an older sound in the slot does nothing.
    m.apply({MixerCommand::Type::Stop, 0, 0, nullptr, {}, 0.0f});
    mixFrames(m, 32);
    EXPECT_EQ(m.activeVoices(), 1);

    m.apply({MixerCommand::Type::Stop, 0, 1, nullptr, {}, 0.0f});
    // The 16 frames beyond the fade show that silence follows it.
    const auto out = mixFrames(m, Mixer::kStopFadeFrames + 16);
    EXPECT_EQ(m.activeVoices(), 0);
    EXPECT_EQ(m.endedGeneration(0), 1u);
    float biggestStep = 0.0f;
    // Steps by two to compare left samples with left samples. An even fade moves 0.8 /
    // kStopFadeFrames a frame, and the bound allows half as much again; a hard cut would show up
    // as one step of 0.8.
    for (std::size_t i = 2; i < out.size(); i += 2)
        biggestStep = std::max(biggestStep, std::fabs(out[i] - out[i - 2]));
    EXPECT_LT(biggestStep, 0.8f / Mixer::kStopFadeFrames * 1.5f);
    EXPECT_FLOAT_EQ(out.back(), 0.0f);
}

TEST(Mixer, VolumeChangeIsRampedAcrossTheBlock) {
    Mixer m;
    start(m, 0, 1, constantClip("steady", 1.0, 1.0f), {0.0f, 1.0f, false});
    // Lets the voice run at volume 0 first, so that the new volume arrives as a change to a
    // sounding voice and not as its starting level.
    mixFrames(m, 16);
    m.apply({MixerCommand::Type::SetParams, 0, 1, nullptr, {0.8f, 1.0f, false}, 0.0f});
    const auto out = mixFrames(m, 256);
    EXPECT_LT(out[0], 0.05f);
    // Index 2 * 255 is the left sample of the block's last frame, where the ramp should have
    // arrived.
    EXPECT_NEAR(out[2 * 255], 0.8f, 0.01f);
    for (std::size_t i = 2; i < out.size(); i += 2)
        EXPECT_GE(out[i], out[i - 2]);
}

TEST(Mixer, PitchInterpolatesBetweenFrames) {
    std::vector<float> ramp(1000);
    for (int i = 0; i < 1000; ++i)
        ramp[i] = static_cast<float>(i) / 1000.0f;
    Mixer m;
    start(m, 0, 1, std::make_shared<const engine::AudioClip>("ramp", ramp), {1.0f, 0.5f, false});
    const auto out = mixFrames(m, 8);
    // At pitch 0.5 output frame 1 falls midway between clip values 0 and 0.001, giving 0.0005.
    // Picking the nearest frame instead would miss by 0.0005, far beyond the tolerance.
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR(out[2 * i], 0.0005f * i, 1e-6f) << i;
}

TEST(MixerCommandQueue, HandsOverInOrderAndRefusesWhenFull) {
    engine::MixerCommandQueue q;
    for (std::size_t i = 0; i < engine::MixerCommandQueue::kCapacity; ++i)
        ASSERT_TRUE(q.push(
            {MixerCommand::Type::SetMasterVolume, 0, 0, nullptr, {}, static_cast<float>(i)}));
    // A full queue turns the newcomer away and keeps what it holds: the take below still yields
    // kCapacity commands, with number 10 in tenth place after the first.
    EXPECT_FALSE(q.push({}));
    std::vector<MixerCommand> taken;
    ASSERT_TRUE(q.tryTake(taken));
    ASSERT_EQ(taken.size(), engine::MixerCommandQueue::kCapacity);
    EXPECT_EQ(taken[10].value, 10.0f);
    EXPECT_EQ(q.pendingForTest(), 0u);
    EXPECT_TRUE(q.push({}));
}

TEST(Mixer, ABusGainScalesOnlyItsOwnVoicesAndIsRamped) {
    Mixer m;
    using engine::AudioBus;
    start(m, 0, 1, constantClip("tune", 1.0, 0.25f), {1.0f, 1.0f, true, AudioBus::Music});
    start(m, 1, 2, constantClip("bang", 1.0, 0.25f), {1.0f, 1.0f, false, AudioBus::Effects});
    mixFrames(m, 16);
    // For a bus command the slot field carries the bus number and the generation is unused.
    m.apply({MixerCommand::Type::SetBusVolume,
             static_cast<std::uint16_t>(AudioBus::Music),
             0,
             nullptr,
             {},
             0.0f});
    const auto out = mixFrames(m, 256);
    // Both voices together give 0.5, and the ramp should have taken off only a sliver by the first
    // frame.
    EXPECT_GT(out[0], 0.45f) << "no jump on the change";
    EXPECT_NEAR(out[2 * 255], 0.25f, 0.005f) << "the music gone, the effects as they were";
    EXPECT_FLOAT_EQ(m.busVolume(AudioBus::Music), 0.0f);
    // A voice that starts on a quiet bus starts quiet.
    m.apply({MixerCommand::Type::SetBusVolume,
             static_cast<std::uint16_t>(AudioBus::Effects),
             0,
             nullptr,
             {},
             0.5f});
    start(m, 2, 3, constantClip("late", 1.0, 0.25f), {1.0f, 1.0f, false, AudioBus::Effects});
    // This block lets the effects bus finish its ramp to 0.5. After it, "bang" and "late" give
    // 0.125 each and the silenced music nothing, hence 0.25.
    mixFrames(m, 256);
    for (float s : mixFrames(m, 16))
        EXPECT_NEAR(s, 0.25f, 0.001f);
}
