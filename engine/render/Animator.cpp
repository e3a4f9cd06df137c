/*
 * Plays one named state at a time: a clock that is not wrapped runs through the state, its tracks
 * are sampled onto the object and its children, and messages go out for the events passed. States
 * are built first with addState, key and event; play then picks one and poses at once, and each
 * frame's advance moves the clock, poses, then fires events. A message handler may itself play or
 * stop a state, so both bump a serial number that tells the firing loop to drop the rest.
 */
#include "engine/render/Animator.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

Vec4 AnimationTrack::sample(float t) const {
    if (keys.empty()) return Vec4(0.0f);
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // With keys in time order, the first key at or after t closes the segment. Keys at 0 and 2
    // with t = 0.5 mix at 0.25.
    for (std::size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].time) {
            const Keyframe& a = keys[i - 1];
            const Keyframe& b = keys[i];
            const float span = b.time - a.time;
            return span > 0.0f ? glm::mix(a.value, b.value, (t - a.time) / span) : b.value;
        }
    // A NaN time fails every comparison above and ends here, on the last value.
    return keys.back().value;
}

AnimationState& AnimationState::key(std::string_view path, AnimatedProperty property, float time,
                                    Vec4 value) {
    AnimationTrack* track = nullptr;
    for (AnimationTrack& t : tracks)
        if (t.path == path && t.property == property) track = &t;
    if (!track) {
        track = &tracks.emplace_back();
        track->path = std::string(path);
        track->property = property;
    }
    // The new key goes in after keys of the same time, so two keys at one time make a jump: the
    // blend before it ends at the first value, the one after it starts from the second.
    auto it = track->keys.begin();
    while (it != track->keys.end() && it->time <= time)
        ++it;
    track->keys.insert(it, Keyframe{time, value});
    return *this;
}

AnimationState& AnimationState::event(float time, std::string message) {
    events.push_back(AnimationEvent{time, std::move(message)});
    return *this;
}

AnimationState& Animator::addState(std::string name, float length, bool loop) {
    for (AnimationState& s : m_states)
        if (s.name == name) {
            // Replaced in place, so the indices m_current relies on still hold. If this state is
            // playing, it goes on from the same m_time with the new contents.
            s = AnimationState{};
            s.name = std::move(name);
            s.length = length;
            s.loop = loop;
            return s;
        }
    AnimationState& s = m_states.emplace_back();
    s.name = std::move(name);
    s.length = length;
    s.loop = loop;
    return s;
}

const AnimationState* Animator::findState(std::string_view name) const {
    for (const AnimationState& s : m_states)
        if (s.name == name) return &s;
    return nullptr;
}

bool Animator::play(std::string_view name, float normalizedTime) {
    for (std::size_t i = 0; i < m_states.size(); ++i)
        if (m_states[i].name == name) {
            m_current = static_cast<int>(i);
            m_time = static_cast<double>(normalizedTime) * m_states[i].length;
            m_freshStart = true;
            ++m_playSerial;
            applyPose();
            return true;
        }
    logWarning("render", "animator on '{}' has no state '{}'", gameObject().name(), name);
    return false;
}

void Animator::stopPlayback() {
    m_current = -1;
    ++m_playSerial;
}

std::string_view Animator::currentState() const {
    return m_current >= 0 ? std::string_view(m_states[m_current].name) : std::string_view();
}

float Animator::normalizedTime() const {
    if (m_current < 0) return 0.0f;
    const float length = m_states[m_current].length;
    return length > 0.0f ? static_cast<float>(m_time / length) : 1.0f;
}

void Animator::applyPose() {
    const AnimationState& s = m_states[m_current];
    float t = static_cast<float>(m_time);
    // At 5 seconds, a looping state 2 seconds long shows its pose at 1; one that does not loop is
    // held at 2.
    if (s.loop && s.length > 0.0f)
        t = std::fmod(t, s.length);
    else
        t = std::min(t, s.length);
    for (const AnimationTrack& track : s.tracks) {
        // Looked up again at every pose, so a child that is missing now is skipped and gets posed
        // once it exists.
        GameObject* target =
            track.path.empty() ? &gameObject() : gameObject().findChild(track.path);
        if (!target) continue;
        const Vec4 v = track.sample(t);
        Transform& tr = target->transform();
        switch (track.property) {
            case AnimatedProperty::LocalPosition:
                tr.setLocalPosition(Vec3(v));
                break;
            case AnimatedProperty::LocalScale:
                tr.setLocalScale(Vec3(v));
                break;
            case AnimatedProperty::LocalEulerAngles:
                tr.setLocalEulerAngles(Vec3(v));
                break;
            case AnimatedProperty::MaterialColor:
                if (auto* r = target->getComponent<MeshRenderer>()) r->material().color = v;
                break;
        }
    }
}

void Animator::fireEvents(double from, double to, bool includeFrom) {
    const AnimationState& s = m_states[m_current];
    if (s.events.empty()) return;
    const std::uint32_t serial = m_playSerial;
    const double length = s.length;
    // Looping states repeat their events every cycle; a non-looping one ends at length.
    long firstCycle = 0, lastCycle = 0;
    if (s.loop && length > 0.0) {
        firstCycle = static_cast<long>(std::floor(from / length));
        lastCycle = static_cast<long>(std::floor(to / length));
        // At length 0.5, a step from 0 to 10 goes through cycles 16 to 20 instead of 0 to 20.
        firstCycle =
            std::max(firstCycle, lastCycle - 4);  // a long hitch fires a few, not thousands
    }
    // Copy the messages first: a handler may add states or play another one.
    std::vector<std::pair<double, std::string>> due;
    for (long cycle = firstCycle; cycle <= lastCycle; ++cycle)
        for (const AnimationEvent& e : s.events) {
            const double at = static_cast<double>(cycle) * length + e.time;
            if (!s.loop && e.time > length) continue;
            // The interval leaves out its start and takes in its end, so an event on the boundary
            // between two steps fires once. includeFrom lets through one that sits exactly where
            // play began.
            if ((at > from || (includeFrom && at >= from)) && at <= to)
                due.emplace_back(at, e.message);
        }
    // Events need not be added in time order; those due at the same time keep the order they were
    // collected in.
    std::stable_sort(due.begin(), due.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [at, message] : due) {
        gameObject().sendMessage(message);
        if (serial != m_playSerial || !isActiveAndEnabled()) return;  // the handler took over
    }
}

void Animator::advance(float dt) {
    if (m_current < 0) return;
    const AnimationState& s = m_states[m_current];
    const double from = m_time;
    m_time += static_cast<double>(dt) * speed * s.speed;
    // Cleared before the events fire: a handler that calls play sets it again, and that must last
    // until the next advance.
    const bool includeFrom = std::exchange(m_freshStart, false);
    applyPose();
    fireEvents(from, m_time, includeFrom);
}

void Animator::OnEnable() {
    // A state still current from before is resumed where it stood, not restarted.
    if (m_current < 0 && !defaultState.empty()) play(defaultState);
}

void Animator::Update() {
    advance(engine::time().deltaTime);
}

void Animator::reflect(Fields& f) {
    f.add("speed", speed);
    f.add("defaultState", defaultState);
    f.addReadOnly("state", "string", [this] { return Json(std::string(currentState())); });
    f.addReadOnly("normalizedTime", "float", [this] { return Json(normalizedTime()); });
}

}  // namespace engine
