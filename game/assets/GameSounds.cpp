// Recipes of the game's sounds. Every one is made from the engine's oscillators,
// seeded noise, envelopes and filters (engine/audio/Synth.h), then saturated a little
// and normalized, so the sounds sit at a similar loudness and never reach full scale.
//
// Index: engineHum, crunch, splat, explosion, click, levelUp, coin, music (with its
// drum, bass, arpeggio and lead voices).

#include "game/assets/GameSounds.h"

#include <algorithm>

#include "engine/audio/ClipLibrary.h"
#include "engine/audio/Synth.h"

namespace {

using engine::clamp01;
using namespace engine::synth;

// Each sound's length, so the clip library knows it without making the samples (a
// headless run never does). The recipes below make exactly this many seconds; the
// music is its loop, kLoopFrames.
constexpr float kEngineHumSeconds = 2.0f;  // the loop, once its seam is crossfaded
constexpr float kCrunchSeconds = 0.9f;
constexpr float kSplatSeconds = 0.5f;
constexpr float kExplosionSeconds = 2.4f;
constexpr float kClickSeconds = 0.07f;
constexpr float kLevelUpSeconds = 1.3f;
constexpr float kCoinSeconds = 0.6f;

// A short burst of band-passed noise: a piece of debris, a droplet of grit.
void addGrain(std::vector<float>& buf, Noise& noise, float start, float length, float centreHz,
              float resonance, float amp) {
    Svf f;
    const int from = framesFor(start);
    const int n = framesFor(length * 3.0f);
    for (int i = 0; i < n && from + i < static_cast<int>(buf.size()); ++i) {
        const float t = static_cast<float>(i) / kRate;
        buf[from + i] +=
            f.process(noise.white(), centreHz, resonance).band * pluck(t, 0.0008f, length) * amp;
    }
}

// The car's engine at idle: a low sawtooth drone through a soft low-pass, a sub an
// octave down, and exhaust noise pulsing with each firing. The pitch wobbles slowly
// and the level shakes a little, like an engine that is not quite smooth.
std::vector<float> engineHum() {
    Noise noise(seedFrom("engine_hum"));
    std::vector<float> buf(framesFor(kEngineHumSeconds + 0.15f));
    Phase main, sub, second;
    Svf tone;
    OnePole rumble;
    for (std::size_t i = 0; i < buf.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float wobble =
            1.0f + 0.015f * std::sin(kTwoPi * 0.5f * t) + 0.006f * std::sin(kTwoPi * 3.0f * t);
        const float hz = 46.0f * wobble;
        const float p = main.next(hz);
        const float body = tone.process(saw(p), 420.0f, 1.2f).low;
        const float low =
            0.5f * square(sub.next(hz * 0.5f)) * 0.35f + 0.3f * sine(second.next(hz * 2.0f));
        const float pulse = 0.5f + 0.5f * std::cos(kTwoPi * p);
        const float exhaust = rumble.low(noise.white(), 220.0f) * pulse * pulse * 2.2f;
        const float shake = 1.0f + 0.12f * std::sin(kTwoPi * 7.0f * t);
        buf[i] = drive((body * 0.9f + low + exhaust) * shake, 1.6f);
    }
    crossfadeLoop(buf, framesFor(kEngineHumSeconds));
    normalize(buf, 0.6f);
    return buf;
}

// A car ramming a building: the low thump of the impact, a crack, a burst of
// low-passed noise for the wall giving way, then rubble pattering down.
std::vector<float> crunch() {
    Noise noise(seedFrom("crunch"));
    std::vector<float> buf(framesFor(kCrunchSeconds));
    Phase thumpPhase;
    Svf body, crack;
    for (std::size_t i = 0; i < buf.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float thump =
            sine(thumpPhase.next(38.0f + 52.0f * std::exp(-t / 0.05f))) * pluck(t, 0.002f, 0.35f);
        const float n = noise.white();
        const float wall = body.process(n, 250.0f + 3500.0f * std::exp(-t / 0.08f), 0.9f).low *
                           pluck(t, 0.001f, 0.3f);
        const float snap = crack.process(n, 2500.0f, 0.7f).high * decay(t, 0.03f);
        buf[i] = thump + 0.9f * wall + 0.5f * snap;
    }
    for (int g = 0; g < 26; ++g) {
        const float u = noise.uniform(0.0f, 1.0f);
        const float start = 0.04f + 0.65f * u * u;
        const bool chunk = g % 4 == 0;  // a few heavier lumps among the grit
        const float centre =
            chunk ? noise.uniform(300.0f, 800.0f) : noise.uniform(1500.0f, 6000.0f);
        const float amp =
            0.45f * (1.0f - start / 0.8f) * noise.uniform(0.4f, 1.0f) * (chunk ? 1.6f : 1.0f);
        addGrain(buf, noise, start, noise.uniform(0.01f, 0.05f), centre, chunk ? 6.0f : 4.0f, amp);
    }
    for (float& s : buf)
        s = drive(s, 2.0f);
    normalize(buf, 0.9f);
    fadeEnds(buf, 0.0005f, 0.05f);
    return buf;
}

// A zombie under the wheels: a soft body thump, a resonant squelch sweeping down as
// it squashes, a second one sucking back up, and a few wet droplets.
std::vector<float> splat() {
    Noise noise(seedFrom("splat"));
    std::vector<float> buf(framesFor(kSplatSeconds));
    Phase thumpPhase;
    Svf squash, suck;
    for (std::size_t i = 0; i < buf.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float thump =
            sine(thumpPhase.next(55.0f + 85.0f * std::exp(-t / 0.03f))) * pluck(t, 0.002f, 0.12f);
        const float n = noise.white();
        const float down =
            180.0f + 2200.0f * std::exp(-t / 0.07f) * (1.0f + 0.2f * std::sin(kTwoPi * 31.0f * t));
        const float squelch = squash.process(n, down, 6.0f).band * pluck(t, 0.004f, 0.3f);
        const float tb = t - 0.09f;
        const float up = 300.0f + 900.0f * clamp01(tb / 0.1f);
        const float back =
            tb > 0.0f ? suck.process(n, up, 8.0f).band * pluck(tb, 0.01f, 0.18f) : 0.0f;
        buf[i] = 0.8f * thump + 1.2f * squelch + 0.7f * back;
    }
    for (int d = 0; d < 7; ++d) {
        // A droplet is a short sine whose pitch rises as the bubble closes.
        const float start = noise.uniform(0.06f, 0.4f);
        const float length = noise.uniform(0.015f, 0.04f);
        const float base = noise.uniform(500.0f, 1100.0f);
        const float amp = noise.uniform(0.15f, 0.3f);
        Phase p;
        const int from = framesFor(start), n = framesFor(length);
        for (int i = 0; i < n && from + i < static_cast<int>(buf.size()); ++i) {
            const float x = static_cast<float>(i) / static_cast<float>(n);
            const float env = std::sin(kPi * x);
            buf[from + i] += sine(p.next(base * (1.0f + 3.0f * x))) * env * env * amp;
        }
    }
    for (float& s : buf)
        s = drive(s, 1.5f);
    normalize(buf, 0.9f);
    fadeEnds(buf, 0.0005f, 0.04f);
    return buf;
}

// A big boom: a sharp crack, a roar of noise whose brightness falls away, a deep
// pitch-dropping thump, and a long low rumble that flutters as it dies out, with
// crackling debris on top.
std::vector<float> explosion() {
    Noise noise(seedFrom("explosion"));
    std::vector<float> buf(framesFor(kExplosionSeconds));
    Phase boomPhase;
    Svf crack, roar;
    OnePole brown, flutterSmooth;
    for (std::size_t i = 0; i < buf.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float n = noise.white();
        const float snap = crack.process(n, 1500.0f, 0.7f).high * decay(t, 0.04f);
        const float body = roar.process(n, 150.0f + 5000.0f * std::exp(-t / 0.25f), 0.8f).low *
                           pluck(t, 0.003f, 1.4f);
        const float boom =
            sine(boomPhase.next(28.0f + 60.0f * std::exp(-t / 0.12f))) * pluck(t, 0.004f, 1.2f);
        const float flutter = 1.0f + 0.6f * flutterSmooth.low(noise.white(), 6.0f) * 8.0f;
        const float rumble = brown.low(n, 60.0f) * 8.0f * pluck(t, 0.05f, 2.2f) * flutter;
        buf[i] = 0.6f * snap + body + 1.1f * boom + 0.7f * rumble;
    }
    for (int g = 0; g < 30; ++g) {
        const float start = noise.uniform(0.1f, 1.6f);
        addGrain(buf, noise, start, noise.uniform(0.005f, 0.02f), noise.uniform(2000.0f, 7000.0f),
                 3.0f, 0.25f * (1.0f - start / 1.8f));
    }
    for (float& s : buf)
        s = drive(s, 2.5f);
    normalize(buf, 0.92f);
    fadeEnds(buf, 0.0005f, 0.2f);
    return buf;
}

// A UI button: a bright tick over a short woody body.
std::vector<float> click() {
    Noise noise(seedFrom("click"));
    std::vector<float> buf(framesFor(kClickSeconds));
    Phase tick, body;
    Svf snap;
    for (std::size_t i = 0; i < buf.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        buf[i] = 0.6f * sine(tick.next(2400.0f)) * decay(t, 0.012f) +
                 0.5f * sine(body.next(700.0f + 200.0f * std::exp(-t / 0.01f))) * decay(t, 0.03f) +
                 0.3f * snap.process(noise.white(), 4000.0f, 1.0f).band * decay(t, 0.004f);
    }
    normalize(buf, 0.8f);
    fadeEnds(buf, 0.0003f, 0.01f);
    return buf;
}

// One chiptune note: a narrow pulse blended with a triangle, a faint octave shimmer,
// vibrato that sets in after the attack.
float chipNote(Phase& phase, Phase& shimmer, float hz, float t) {
    const float vibrato = t > 0.15f ? 1.0f + 0.004f * std::sin(kTwoPi * 6.0f * t) : 1.0f;
    const float p = phase.next(hz * vibrato);
    return 0.6f * square(p, 0.25f) + 0.4f * triangle(p) +
           0.15f * sine(shimmer.next(hz * 2.0f * vibrato));
}

// Echoes of the buffer fed back onto itself, `delay` seconds apart.
void echo(std::vector<float>& buf, float delay, float feedback) {
    const int d = framesFor(delay);
    for (std::size_t i = d; i < buf.size(); ++i)
        buf[i] += feedback * buf[i - d];
}

// Level up: a quick arpeggio climbing a major chord, landing on a ringing chord with
// sparkles, echoing.
std::vector<float> levelUp() {
    Noise noise(seedFrom("levelup"));
    std::vector<float> buf(framesFor(kLevelUpSeconds));
    struct Note {
        float start, t60, midi, amp;
    };
    const Note notes[] = {
        {0.00f, 0.25f, 72, 0.5f},  {0.07f, 0.25f, 76, 0.5f},  {0.14f, 0.25f, 79, 0.5f},
        {0.21f, 0.25f, 84, 0.5f},  {0.28f, 0.3f, 88, 0.5f},   {0.35f, 0.85f, 84, 0.35f},
        {0.35f, 0.85f, 88, 0.35f}, {0.35f, 0.85f, 91, 0.35f},
    };
    for (const Note& n : notes) {
        Phase p, s;
        Svf soften;
        const float hz = noteHz(n.midi);
        for (int i = framesFor(n.start); i < static_cast<int>(buf.size()); ++i) {
            const float t = static_cast<float>(i) / kRate - n.start;
            buf[i] += soften.process(chipNote(p, s, hz, t), 6000.0f, 0.7f).low *
                      pluck(t, 0.004f, n.t60) * n.amp;
        }
    }
    for (int k = 0; k < 9; ++k) {
        const float start = noise.uniform(0.35f, 0.95f);
        const float hz = noteHz(noise.uniform(0.0f, 1.0f) < 0.5f ? 96.0f : 100.0f);
        Phase p;
        for (int i = framesFor(start), e = std::min<int>(buf.size(), i + framesFor(0.25f)); i < e;
             ++i) {
            const float t = static_cast<float>(i) / kRate - start;
            buf[i] += 0.08f * sine(p.next(hz)) * pluck(t, 0.002f, 0.12f);
        }
    }
    echo(buf, 0.11f, 0.35f);
    normalize(buf, 0.85f);
    fadeEnds(buf, 0.0005f, 0.1f);
    return buf;
}

// Coin pickup: the classic two-note chime, a short low note then a ringing high one,
// with a slightly bell-like partial.
std::vector<float> coin() {
    std::vector<float> buf(framesFor(kCoinSeconds));
    constexpr float kSecond = 0.075f;
    for (int note = 0; note < 2; ++note) {
        const float start = note == 0 ? 0.0f : kSecond;
        const float hz = noteHz(note == 0 ? 83.0f : 88.0f);
        Phase p, sine1, bell;
        Svf soften;
        for (int i = framesFor(start); i < static_cast<int>(buf.size()); ++i) {
            const float t = static_cast<float>(i) / kRate - start;
            // The first note is cut (with a 5 ms fade) when the second one starts.
            const float gate = note == 0 ? clamp01((kSecond - t) / 0.005f) : 1.0f;
            if (gate <= 0.0f) break;
            const float tone = 0.55f * soften.process(square(p.next(hz)), 7000.0f, 0.7f).low +
                               0.45f * sine(sine1.next(hz)) +
                               0.15f * sine(bell.next(hz * 2.76f)) * decay(t, 0.1f);
            buf[i] += tone * pluck(t, 0.002f, note == 0 ? 0.3f : 0.5f) * gate;
        }
    }
    normalize(buf, 0.85f);
    fadeEnds(buf, 0.0003f, 0.05f);
    return buf;
}

// ---- the match music ---------------------------------------------------------------------
//
// 8 bars of 4/4 at 128 beats a minute (exactly 15 s), A minor: Am F C G | Am F G E.
// Every voice is written into the buffer modulo its length, so the tails of the last
// notes ring on over the first beat and the loop is seamless by construction.
// The clip begins 10 ms before the first beat (see music()).

constexpr int kStepFrames = 5625;  // a sixteenth note at 128 bpm, in frames
constexpr int kStepsPerBar = 16;
constexpr int kBars = 8;
constexpr int kLoopFrames = kStepFrames * kStepsPerBar * kBars;

struct LoopBuffer {
    std::vector<float> samples = std::vector<float>(kLoopFrames, 0.0f);
    void add(int frame, float v) { samples[frame % kLoopFrames] += v; }
};

struct Chord {
    int root;  // MIDI note of the bass root
    bool minor;
};
constexpr Chord kChords[kBars] = {{45, true}, {41, false}, {48, false}, {43, false},
                                  {45, true}, {41, false}, {43, false}, {40, false}};

void kick(LoopBuffer& out, int at, Noise& noise) {
    Phase p;
    for (int i = 0; i < framesFor(0.35f); ++i) {
        const float t = static_cast<float>(i) / kRate;
        out.add(at + i, 0.9f * sine(p.next(45.0f + 110.0f * std::exp(-t / 0.035f))) *
                                pluck(t, 0.001f, 0.32f) +
                            0.2f * noise.white() * decay(t, 0.003f));
    }
}

void snare(LoopBuffer& out, int at, Noise& noise, float amp) {
    Phase p;
    Svf rattle;
    for (int i = 0; i < framesFor(0.25f); ++i) {
        const float t = static_cast<float>(i) / kRate;
        out.add(at + i,
                amp * (0.5f * sine(p.next(190.0f)) * decay(t, 0.08f) +
                       0.9f * rattle.process(noise.white(), 3000.0f, 0.7f).band * decay(t, 0.16f)));
    }
}

void hat(LoopBuffer& out, int at, Noise& noise, float t60, float amp) {
    Svf air;
    for (int i = 0; i < framesFor(t60 * 1.2f); ++i) {
        const float t = static_cast<float>(i) / kRate;
        out.add(at + i,
                amp * air.process(noise.white(), 8000.0f, 0.8f).high * pluck(t, 0.0005f, t60));
    }
}

void drums(LoopBuffer& out) {
    Noise noise(seedFrom("music.drums"));
    for (int bar = 0; bar < kBars; ++bar) {
        const int barStart = bar * kStepsPerBar * kStepFrames;
        for (int step = 0; step < kStepsPerBar; ++step) {
            const int at = barStart + step * kStepFrames;
            if (step % 4 == 0) kick(out, at, noise);
            if (step == 4 || step == 12) snare(out, at, noise, 0.55f);
            if (step % 4 == 2)
                hat(out, at, noise, step == 14 && bar % 2 == 1 ? 0.25f : 0.04f, 0.2f);
            else if (step % 2 == 1)
                hat(out, at, noise, 0.025f, 0.08f);
            // A snare roll at the end of the loop leads back into the first bar.
            if (bar == kBars - 1 && step >= 13)
                snare(out, at, noise, 0.25f + 0.1f * static_cast<float>(step - 13));
        }
    }
}

// Pumping eighth notes, root and octave, through a plucky filter.
void bass(LoopBuffer& out) {
    for (int bar = 0; bar < kBars; ++bar) {
        for (int eighth = 0; eighth < 8; ++eighth) {
            const int at = (bar * kStepsPerBar + eighth * 2) * kStepFrames;
            const float hz = noteHz(static_cast<float>(kChords[bar].root + (eighth % 2 ? 12 : 0)));
            Phase p;
            Svf filter;
            const float length = 0.2f;
            for (int i = 0; i < framesFor(length + 0.03f); ++i) {
                const float t = static_cast<float>(i) / kRate;
                const float release = clamp01((length + 0.03f - t) / 0.03f);
                const float cutoff = 250.0f + 1800.0f * decay(t, 0.12f);
                out.add(at + i, 0.45f * filter.process(saw(p.next(hz)), cutoff, 2.0f).low *
                                    pluck(t, 0.003f, 0.35f) * release);
            }
        }
    }
}

// Sixteenth-note chord arpeggio, two octaves up and down, soft.
void arpeggio(LoopBuffer& out) {
    static constexpr int kShape[8] = {0, 1, 2, 3,
                                      4, 3, 2, 1};  // chord tone index, rising then falling
    for (int bar = 0; bar < kBars; ++bar) {
        const Chord c = kChords[bar];
        const int tones[5] = {0, c.minor ? 3 : 4, 7, 12, c.minor ? 15 : 16};
        for (int step = 0; step < kStepsPerBar; ++step) {
            const int at = (bar * kStepsPerBar + step) * kStepFrames;
            const float hz = noteHz(static_cast<float>(c.root + 24 + tones[kShape[step % 8]]));
            Phase p;
            for (int i = 0; i < framesFor(0.16f); ++i) {
                const float t = static_cast<float>(i) / kRate;
                const float ph = p.next(hz);
                out.add(at + i, 0.1f * (0.7f * triangle(ph) + 0.3f * square(ph, 0.5f)) *
                                    pluck(t, 0.002f, 0.15f) * clamp01((0.16f - t) / 0.01f));
            }
        }
    }
}

// The tune on top: a pulse-wave lead with delayed vibrato. Dry: music() adds its echo.
LoopBuffer lead() {
    struct Note {
        int bar, step, length, midi;
    };
    static constexpr Note kTune[] = {
        {0, 0, 2, 76},  {0, 2, 2, 79},  {0, 4, 4, 81}, {0, 8, 2, 79}, {0, 10, 2, 76},
        {0, 12, 4, 74}, {1, 0, 3, 72},  {1, 3, 3, 74}, {1, 6, 2, 76}, {1, 8, 6, 77},
        {1, 14, 2, 76}, {2, 0, 2, 79},  {2, 2, 2, 76}, {2, 4, 2, 72}, {2, 6, 2, 76},
        {2, 8, 4, 79},  {2, 12, 4, 84}, {3, 0, 6, 83}, {3, 6, 2, 81}, {3, 8, 4, 79},
        {3, 12, 4, 74}, {4, 0, 2, 81},  {4, 2, 2, 84}, {4, 4, 4, 88}, {4, 8, 2, 86},
        {4, 10, 2, 84}, {4, 12, 4, 81}, {5, 0, 2, 77}, {5, 2, 2, 81}, {5, 4, 4, 84},
        {5, 8, 4, 81},  {5, 12, 4, 77}, {6, 0, 3, 79}, {6, 3, 3, 83}, {6, 6, 2, 86},
        {6, 8, 6, 83},  {6, 14, 2, 81}, {7, 0, 4, 80}, {7, 4, 4, 83}, {7, 8, 4, 88},
        {7, 12, 4, 76},
    };
    LoopBuffer dry;
    for (const Note& n : kTune) {
        const int at = (n.bar * kStepsPerBar + n.step) * kStepFrames;
        const float hz = noteHz(static_cast<float>(n.midi));
        const float length = static_cast<float>(n.length * kStepFrames) / kRate - 0.02f;
        Phase p, detuned;
        Svf filter;
        for (int i = 0; i < framesFor(length + 0.06f); ++i) {
            const float t = static_cast<float>(i) / kRate;
            const float vibrato =
                1.0f + 0.005f * clamp01((t - 0.12f) / 0.1f) * std::sin(kTwoPi * 5.5f * t);
            const float osc = 0.7f * square(p.next(hz * vibrato), 0.25f) +
                              0.3f * saw(detuned.next(hz * vibrato * 1.004f));
            const float env = (t < 0.01f ? t / 0.01f : 0.6f + 0.4f * decay(t - 0.01f, 0.2f)) *
                              clamp01((length + 0.06f - t) / 0.06f);
            dry.add(at + i, 0.22f * filter.process(osc, 3500.0f, 1.0f).low * env);
        }
    }
    return dry;
}

// The lead at frame i with its dotted-eighth echo: feed-forward taps taken modulo the
// loop, so they wrap like everything else.
float leadWithEcho(const LoopBuffer& dry, int i) {
    const int d = 3 * kStepFrames;
    return dry.samples[i] + 0.35f * dry.samples[(i + kLoopFrames - d) % kLoopFrames] +
           0.12f * dry.samples[(i + kLoopFrames - 2 * d) % kLoopFrames];
}

// The voices are made two at a time and folded into the mix as soon as they are, so no
// more than two loop-long buffers (2.9 MB each) are ever alive, where keeping every voice
// to the end took five; each sample is summed in the same order either way.
std::vector<float> music() {
    std::vector<float> buf;
    {
        LoopBuffer pumped;
        {
            LoopBuffer arp;
            bass(pumped);
            arpeggio(arp);
            for (int i = 0; i < kLoopFrames; ++i) {
                // Bass and arpeggio duck under each kick, which gives the track its pump.
                const float sinceBeat = static_cast<float>(i % (4 * kStepFrames)) / kRate;
                const float duck = 1.0f - 0.35f * decay(sinceBeat, 0.2f);
                pumped.samples[i] = (pumped.samples[i] + arp.samples[i]) * duck;
            }
        }
        LoopBuffer beat;
        drums(beat);
        for (int i = 0; i < kLoopFrames; ++i)
            beat.samples[i] += pumped.samples[i];
        buf = std::move(beat.samples);
    }
    const LoopBuffer tune = lead();
    for (int i = 0; i < kLoopFrames; ++i)
        buf[i] = drive(buf[i] + leadWithEcho(tune, i), 1.2f);
    // The loop starts 10 ms before the first downbeat, so the seam falls in the quiet
    // end of the snare roll instead of on the attack of a kick.
    std::rotate(buf.begin(), buf.end() - framesFor(0.01f), buf.end());
    normalize(buf, 0.75f);
    return buf;
}

std::size_t framesOf(float seconds) {
    return static_cast<std::size_t>(framesFor(seconds));
}

}  // namespace

const std::vector<GameSound>& gameSounds() {
    static const std::vector<GameSound> sounds = {
        {"engine_hum", engineHum, framesOf(kEngineHumSeconds)},
        {"crunch", crunch, framesOf(kCrunchSeconds)},
        {"splat", splat, framesOf(kSplatSeconds)},
        {"explosion", explosion, framesOf(kExplosionSeconds)},
        {"click", click, framesOf(kClickSeconds)},
        {"levelup", levelUp, framesOf(kLevelUpSeconds)},
        {"coin", coin, framesOf(kCoinSeconds)},
        {"music", music, static_cast<std::size_t>(kLoopFrames)},
    };
    return sounds;
}

void registerGameSounds() {
    for (const GameSound& sound : gameSounds())
        engine::ClipLibrary::add(sound.name, sound.synth, sound.frames);
}
