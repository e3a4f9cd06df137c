/*
 * Plays one scene object's sounds through AudioSystem. OnEnable finds the current system and
 * registers with it, and m_system stays set until leaveSystem or detachFromSystem clears it.
 * Playing returns voice ids, kept in m_voice for the clip and in m_oneShots for the rest.
 * AudioSystem::endFrame then calls syncVoice, which sends the current fields to the clip's voice.
 * An id may outlive its sound, because the system ignores ids whose generation has passed.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/ClipLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

AudioSource::~AudioSource() {
    leaveSystem();
}

void AudioSource::setClip(std::string_view name) {
    m_clip = ClipLibrary::find(name);
}

void AudioSource::setClip(ClipPtr clip) {
    m_clip = std::move(clip);
}

VoiceParams AudioSource::currentParams() const {
    return {mute ? 0.0f : volume, pitch, loop, music ? AudioBus::Music : AudioBus::Effects};
}

// The audio system to play on, or nullptr with one warning per source.
AudioSystem* AudioSource::system(const char* action) {
    const char* why = nullptr;
    if (!isActiveAndEnabled())
        why = "it is not shown";
    else if (!m_system)
        why = "there is no audio subsystem";
    if (!why) return m_system;
    // m_warned is shared with the no-clip warning in play(), so a source logs one of these
    // messages at most, whichever comes first.
    if (!m_warned) {
        m_warned = true;
        logWarning("audio", "cannot {} the audio source on \"{}\": {}", action, gameObject().path(),
                   why);
    }
    return nullptr;
}

void AudioSource::play() {
    AudioSystem* audio = system("play");
    if (!audio) return;
    if (!m_clip) {
        if (!m_warned) {
            m_warned = true;
            logWarning("audio", "the audio source on \"{}\" has no clip", gameObject().path());
        }
        return;
    }
    // Without this the old voice would sound on beside the new one, out of reach once m_voice is
    // overwritten.
    audio->stop(m_voice);
    m_voice = audio->play(m_clip, currentParams());
}

void AudioSource::stop() {
    if (!m_system) return;
    m_system->stop(m_voice);
    for (VoiceId id : m_oneShots)
        m_system->stop(id);
    m_voice = {};
    m_oneShots.clear();
}

bool AudioSource::isPlaying() const {
    return m_system && m_system->isPlaying(m_voice);
}

void AudioSource::playOneShot(const ClipPtr& clip, float volumeScale) {
    AudioSystem* audio = system("play a one-shot on");
    if (!audio || !clip) return;
    VoiceParams params = currentParams();
    // A source at volume 0.5 with volumeScale 0.5 starts the one-shot at 0.25. The value is fixed
    // from here on, since syncVoice updates m_voice alone.
    params.volume *= volumeScale;
    params.loop = false;
    const VoiceId id = audio->play(clip, params, true);
    if (id) m_oneShots.push_back(id);
}

void AudioSource::playOneShot(std::string_view clipName, float volumeScale) {
    if (ClipPtr clip = ClipLibrary::find(clipName)) playOneShot(clip, volumeScale);
}

int AudioSource::oneShotsPlaying() const {
    if (!m_system) return 0;
    return static_cast<int>(std::count_if(m_oneShots.begin(), m_oneShots.end(),
                                          [this](VoiceId id) { return m_system->isPlaying(id); }));
}

void AudioSource::syncVoice(AudioSystem& audio) {
    audio.setParams(m_voice, currentParams());
    std::erase_if(m_oneShots, [&](VoiceId id) { return !audio.isPlaying(id); });
}

void AudioSource::OnEnable() {
    m_system = AudioSystem::get();
    // Registration comes before play(), which needs m_system to be set.
    if (m_system) m_system->addSource(this);
    if (playOnAwake) play();
}

void AudioSource::OnDisable() {
    // stop() must run first: it returns early once leaveSystem() has cleared m_system, and the
    // voices would play on.
    stop();
    leaveSystem();
}

void AudioSource::OnDestroy() {
    leaveSystem();
}

void AudioSource::leaveSystem() {
    if (m_system) m_system->removeSource(this);
    m_system = nullptr;
}

void AudioSource::reflect(Fields& f) {
    f.addProperty(
        "clip", "string", [this] { return Json(clipName()); },
        [this](const Json& j) {
            // Null or "" clears the clip. An unknown name or another type is refused with the old
            // clip kept, and has() tests the name without logging.
            if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
                m_clip = nullptr;
                return true;
            }
            if (!j.is_string() || !ClipLibrary::has(j.get<std::string>())) return false;
            setClip(j.get<std::string>());
            return true;
        });
    f.add("volume", volume);
    f.add("pitch", pitch);
    f.add("loop", loop);
    f.add("playOnAwake", playOnAwake);
    f.add("mute", mute);
    f.add("music", music);
    f.addReadOnly("isPlaying", "bool", [this] { return Json(isPlaying()); });
}

}  // namespace engine
