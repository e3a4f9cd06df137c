/*
 * Keeps the main thread's record of which voices play and passes each change to the mixer as a
 * command. play() fills a slot and sends Start; stop() and setParams() first check that the id
 * still matches its slot. The mixer reports ended voices by generation, and collectEnded() frees
 * their slots at both ends of a frame. With Sdl the output gets the mixer and the queue; with
 * Null, endFrame() takes the commands and advances the mixer itself. Volumes set in the desktop
 * settings are turned into bus gains along the way.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/audio/SdlOutput.h"
#include "engine/core/Log.h"
#include "engine/core/Records.h"

namespace engine {
namespace {

// "@Audio.voices", "@Audio.plays" for scripts and the inspector.
void registerAudioRecord() {
    // The static makes registration happen once, however many systems are installed. The record's
    // functions therefore capture no system but ask get() at each call, and cope with there being
    // none.
    static const bool registered = [] {
        registerRecord("Audio", [](Fields& f) {
            f.addReadOnly("backend", "string", [] {
                AudioSystem* a = AudioSystem::get();
                if (!a) return Json(nullptr);
                return Json(a->backend() == AudioBackend::Sdl ? "sdl" : "null");
            });
            f.addReadOnly("voices", "int", [] {
                AudioSystem* a = AudioSystem::get();
                return Json(a ? a->voicesPlaying() : 0);
            });
            f.addReadOnly("totalPlays", "int", [] {
                AudioSystem* a = AudioSystem::get();
                return Json(a ? a->totalPlays() : 0);
            });
            f.addReadOnly("plays", "map", [] {
                Json out = Json::object();
                if (AudioSystem* a = AudioSystem::get())
                    for (const auto& [name, n] : a->playCounts())
                        out[name] = n;
                return out;
            });
            f.addProperty(
                "masterVolume", "float",
                [] {
                    AudioSystem* a = AudioSystem::get();
                    return Json(a ? a->masterVolume() : 0.0f);
                },
                [](const Json& j) {
                    AudioSystem* a = AudioSystem::get();
                    if (!a || !j.is_number()) return false;
                    a->setMasterVolume(j.get<float>());
                    return true;
                });
            f.addProperty(
                "paused", "bool",
                [] {
                    AudioSystem* a = AudioSystem::get();
                    return Json(a && a->paused());
                },
                [](const Json& j) {
                    AudioSystem* a = AudioSystem::get();
                    if (!a || !j.is_boolean()) return false;
                    a->setPaused(j.get<bool>());
                    return true;
                });
        });
        return true;
    }();
    (void)registered;
}

}  // namespace

AudioSystem& AudioSystem::install(Engine& engine, AudioBackend backend) {
    registerAudioRecord();
    return *engine.addSubsystem(std::make_unique<AudioSystem>(engine, backend));
}

AudioSystem* AudioSystem::get() {
    Engine* e = Engine::currentOrNull();
    return e ? e->subsystem<AudioSystem>() : nullptr;
}

AudioSystem::AudioSystem(Engine& engine, AudioBackend backend)
    : m_engine(engine), m_slots(Mixer::kMaxVoices) {
    m_inbox.reserve(MixerCommandQueue::kCapacity);
    if (backend == AudioBackend::Sdl) {
        // m_backend starts as Null and changes only after the output has opened, so a failed open
        // leaves endFrame() to move the voices on.
        m_output = SdlOutput::open(m_mixer, m_queue, m_mixPaused);
        if (m_output)
            m_backend = AudioBackend::Sdl;
        else {
            logWarning("audio", "falling back to silent audio: sounds are tracked but not heard");
            // Nothing will read the samples (a silent voice needs only its clip's length),
            // so no clip is made ahead: the music alone is 2.9 MB.
            ClipLibrary::setBackgroundSynthesis(false);
        }
    }
}

AudioSystem::~AudioSystem() {
    // The device thread goes first: it reads the mixer and the queue.
    m_output.reset();
    // A source may outlive the system. Clearing its pointer keeps its later stop() or
    // leaveSystem() from calling into a destroyed object.
    for (AudioSource* s : m_sources)
        s->detachFromSystem();
}

void AudioSystem::send(MixerCommand command) {
    if (!m_queue.push(std::move(command)) && !m_warnedFull) {
        m_warnedFull = true;
        logWarning("audio", "the mixer is not taking commands; sounds are being dropped");
    }
}

// ---- voices --------------------------------------------------------------------------------

int AudioSystem::pickSlot() {
    for (int i = 0; i < Mixer::kMaxVoices; ++i)
        if (!m_slots[i].playing) return i;
    // Every voice busy: the oldest sound that will end by itself makes room. Loops
    // (drones, soundtracks) are never cut for a new sound.
    int oldest = -1;
    // Among voices that don't loop, the smallest startedAt wins. If the starts are 7 (a loop), 12
    // and 9, the voice started at 9 is given up. With loops in every slot the result stays -1, and
    // play() refuses the sound.
    for (int i = 0; i < Mixer::kMaxVoices; ++i)
        if (!m_slots[i].params.loop &&
            (oldest < 0 || m_slots[i].startedAt < m_slots[oldest].startedAt))
            oldest = i;
    return oldest;
}

VoiceId AudioSystem::play(const ClipPtr& clip, VoiceParams params, bool oneShot) {
    if (!clip) {
        logWarning("audio", "play without a clip");
        return {};
    }
    // Counted before a slot is sought, so the counters show sounds asked for, including those
    // refused for want of a voice.
    Counts& counts = m_counts[clip->name()];
    ++counts.plays;
    if (oneShot) ++counts.oneShots;

    const int slot = pickSlot();
    if (slot < 0) {
        if (!m_warnedNoVoice) {
            m_warnedNoVoice = true;
            logWarning("audio", "all {} voices are looping; \"{}\" is not played",
                       Mixer::kMaxVoices, clip->name());
        }
        return {};
    }
    Slot& s = m_slots[slot];
    // After 4294967295 the counter wraps to 0, which would read as "no voice", so it steps on to
    // 1.
    if (++m_nextGeneration == 0) ++m_nextGeneration;  // 0 means "no voice"
    // The new generation is what retires older ids for this slot. If slot 3 held generation 10 and
    // now gets 15, isPlaying({3, 10}) is false, and a late stop() from the former owner can't cut
    // the new sound. No separate Stop is sent for a voice that was taken over.
    s.generation = m_nextGeneration;
    s.playing = true;
    s.oneShot = oneShot;
    s.clip = clip;
    s.params = params;
    s.startedAt = ++m_startSerial;
    const auto slot16 = static_cast<std::uint16_t>(slot);
    send({MixerCommand::Type::Start, slot16, s.generation, clip, params, 0.0f});
    return {slot16, s.generation};
}

VoiceId AudioSystem::play(std::string_view clipName, VoiceParams params, bool oneShot) {
    ClipPtr clip = ClipLibrary::find(clipName);
    return clip ? play(clip, params, oneShot) : VoiceId{};
}

void AudioSystem::stop(VoiceId id) {
    if (!isPlaying(id)) return;
    Slot& s = m_slots[id.slot];
    // The slot is free at once, before the mixer has seen the Stop, so a play() in the same frame
    // may reuse it. Commands for both sounds name the same slot and are told apart by generation.
    s.playing = false;
    s.clip.reset();
    send({MixerCommand::Type::Stop, id.slot, id.generation, nullptr, {}, 0.0f});
}

void AudioSystem::stopAll() {
    for (Slot& s : m_slots) {
        s.playing = false;
        s.clip.reset();
    }
    send({MixerCommand::Type::StopAll, 0, 0, nullptr, {}, 0.0f});
}

void AudioSystem::setParams(VoiceId id, VoiceParams params) {
    if (!isPlaying(id)) return;
    Slot& s = m_slots[id.slot];
    // Sources call this through syncVoice() every frame. Sending only real differences keeps
    // unchanged sources from filling the command queue. A field added to VoiceParams has to be
    // compared here too, or a change to it alone would not reach the mixer.
    if (s.params.volume == params.volume && s.params.pitch == params.pitch &&
        s.params.loop == params.loop && s.params.bus == params.bus)
        return;
    s.params = params;
    send({MixerCommand::Type::SetParams, id.slot, id.generation, nullptr, params, 0.0f});
}

bool AudioSystem::isPlaying(VoiceId id) const {
    if (!id || id.slot >= m_slots.size()) return false;
    const Slot& s = m_slots[id.slot];
    return s.playing && s.generation == id.generation;
}

int AudioSystem::voicesPlaying() const {
    return static_cast<int>(
        std::count_if(m_slots.begin(), m_slots.end(), [](const Slot& s) { return s.playing; }));
}

std::vector<VoiceInfo> AudioSystem::voices() const {
    std::vector<VoiceInfo> out;
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        const Slot& s = m_slots[i];
        if (!s.playing) continue;
        VoiceInfo v;
        v.id = {static_cast<std::uint16_t>(i), s.generation};
        v.clip = s.clip->name();
        v.params = s.params;
        v.oneShot = s.oneShot;
        const double frame = m_mixer.publishedFrame(static_cast<int>(i), s.generation);
        // A negative frame is shown as 0 seconds. Otherwise frames are divided by the clip's own
        // rate, not the output's: frame 12000 of a 48000 Hz clip is 0.25 s.
        v.seconds = frame < 0.0 ? 0.0 : frame / s.clip->sampleRate();
        out.push_back(std::move(v));
    }
    return out;
}

// A voice the mixer reports ended is over here too (unless the slot already plays a
// newer sound, which has another generation).
void AudioSystem::collectEnded() {
    for (int i = 0; i < Mixer::kMaxVoices; ++i) {
        Slot& s = m_slots[i];
        if (s.playing && m_mixer.endedGeneration(i) == s.generation) {
            s.playing = false;
            s.clip.reset();
        }
    }
}

// ---- master ----------------------------------------------------------------------------

void AudioSystem::setMasterVolume(float volume) {
    // NaN and infinity become 1, and negative values become 0. There is no upper limit, so 2 is
    // kept as 2.
    m_masterVolume = std::isfinite(volume) ? std::max(0.0f, volume) : 1.0f;
    send({MixerCommand::Type::SetMasterVolume, 0, 0, nullptr, {}, m_masterVolume});
}

void AudioSystem::setPaused(bool paused) {
    // m_paused serves the main thread, including the Null path in endFrame(). The atomic copy is
    // the one handed to the output, whose thread must not read the plain bool.
    m_paused = paused;
    m_mixPaused.store(paused, std::memory_order_release);
}

// ---- counters --------------------------------------------------------------------------

int AudioSystem::playCount(std::string_view clip) const {
    // The map's std::less<> allows a lookup by string_view without building a string. find() also
    // leaves unknown names out of the map, where operator[] would add them.
    auto it = m_counts.find(clip);
    return it == m_counts.end() ? 0 : it->second.plays;
}

int AudioSystem::oneShotCount(std::string_view clip) const {
    auto it = m_counts.find(clip);
    return it == m_counts.end() ? 0 : it->second.oneShots;
}

int AudioSystem::totalPlays() const {
    int n = 0;
    for (const auto& [name, c] : m_counts)
        n += c.plays;
    return n;
}

std::map<std::string, int, std::less<>> AudioSystem::playCounts() const {
    std::map<std::string, int, std::less<>> out;
    for (const auto& [name, c] : m_counts)
        out[name] = c.plays;
    return out;
}

void AudioSystem::resetCounters() {
    m_counts.clear();
}

// ---- sources ---------------------------------------------------------------------------

void AudioSystem::addSource(AudioSource* source) {
    // Adding a source twice has no effect; a second entry would have it synced twice a frame.
    if (std::find(m_sources.begin(), m_sources.end(), source) == m_sources.end())
        m_sources.push_back(source);
}

void AudioSystem::removeSource(AudioSource* source) {
    std::erase(m_sources, source);
}

// ---- frame -----------------------------------------------------------------------------

void AudioSystem::setBusVolume(AudioBus bus, float volume) {
    const float v = std::isfinite(volume) ? std::max(0.0f, volume) : 1.0f;
    m_busVolume[static_cast<int>(bus)] = v;
    send({MixerCommand::Type::SetBusVolume, static_cast<std::uint16_t>(bus), 0, nullptr, {}, v});
}

void AudioSystem::followVolumeSettings() {
    const DesktopSettings& s = m_engine.settings();
    // The first call always goes through, even if the revision equals the initial 0. Later calls
    // do nothing until the revision changes, so a gain set by hand through setBusVolume() lasts
    // until the next settings change.
    if (m_settingsSeen && s.revision == m_settingsRevision) return;
    m_settingsSeen = true;
    m_settingsRevision = s.revision;
    const auto gain = [&](int percent) {
        // Both settings are percentages: a master of 80 with music at 50 gives 0.8 * 50 / 100 =
        // 0.4.
        return static_cast<float>(s.masterVolume) / 100.0f * static_cast<float>(percent) / 100.0f;
    };
    // A bus is sent only if its gain differs. With every setting at 100 the gain is 1, the initial
    // value, and no command goes out.
    if (gain(s.musicVolume) != busVolume(AudioBus::Music))
        setBusVolume(AudioBus::Music, gain(s.musicVolume));
    if (gain(s.effectsVolume) != busVolume(AudioBus::Effects))
        setBusVolume(AudioBus::Effects, gain(s.effectsVolume));
}

void AudioSystem::beginFrame() {
    followVolumeSettings();
    collectEnded();
}

// The order matters for Null: settings and source changes are queued first, so the mixer applies
// them before it advances by this frame's time. Ended voices are collected last, so a sound that
// finishes in this step is already reported as over when the frame ends.
void AudioSystem::endFrame() {
    // A volume slider moved this frame is heard this frame.
    followVolumeSettings();
    // Volume, pitch and loop changes made to sources this frame reach their voices.
    for (AudioSource* s : m_sources)
        s->syncVoice(*this);

    if (m_backend == AudioBackend::Null) {
        // The null device mixes on the main thread: take the frame's commands, then
        // move the voices on by the frame's real time.
        if (m_queue.tryTake(m_inbox)) m_mixer.applyAll(m_inbox);
        // Commands are taken even while paused, but the clock stands still, so resuming doesn't
        // jump the voices ahead by the time spent paused.
        if (!m_paused) {
            m_clockFrames +=
                static_cast<double>(m_engine.time().unscaledDeltaTime) * m_mixer.outputRate();
            // Whole frames are taken from the running total, not from each delta, so fractions
            // aren't lost. At 333.4 frames per step the total reads 333.4, 666.8 and 1000.2, and
            // the mixer advances by 333, 333 and 334. The 1e-6 keeps a total such as 799.9999999,
            // short only through rounding, from counting as 799.
            const auto due = static_cast<std::int64_t>(std::floor(m_clockFrames + 1e-6));
            m_mixer.advance(static_cast<int>(due - m_framesAdvanced));
            m_framesAdvanced = due;
        }
    }
    collectEnded();
}

}  // namespace engine
