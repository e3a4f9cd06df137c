#pragma once
// Plays named animation states made in code: keyframed local position, scale, Euler
// rotation and material colour of the object or its children, and events that send a
// named message to the object (GameObject::sendMessage) when the state's time passes
// them ("done" at the end of a one-off effect).
//
//     auto& boom = animator->addState("boom", 0.6f);
//     boom.key("", AnimatedProperty::LocalScale, 0.0f, {0.2f, 0.2f, 0.2f, 0})
//         .key("", AnimatedProperty::LocalScale, 0.6f, {2.0f, 2.0f, 2.0f, 0})
//         .event(0.6f, "des");
//     animator->play("boom");
//
// Times are seconds of game time (times the animator's and the state's speed). Values
// between keys are linear; before the first key and after the last they hold.
// Normalised time is time / length and keeps counting past 1 (looping states count
// their loops in the whole part); a non-looping state holds its last pose.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class AnimatedProperty { LocalPosition, LocalScale, LocalEulerAngles, MaterialColor };

struct Keyframe {
    float time = 0.0f;
    Vec4 value{0.0f};  // xyz for position, scale and angles (degrees), rgba for colour
};

struct AnimationTrack {
    std::string path;  // child path from the animator's object; "" is the object itself
    AnimatedProperty property = AnimatedProperty::LocalPosition;
    std::vector<Keyframe> keys;  // in increasing time

    Vec4 sample(float time) const;
};

struct AnimationEvent {
    float time = 0.0f;
    std::string message;
};

struct AnimationState {
    std::string name;
    float length = 1.0f;  // seconds
    bool loop = false;
    float speed = 1.0f;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;

    // Adds a key to the track for (path, property), making the track if needed.
    AnimationState& key(std::string_view path, AnimatedProperty property, float time, Vec4 value);
    AnimationState& event(float time, std::string message);
};

class Animator : public Component {
public:
    // Multiplies every state's speed; 0 freezes the pose.
    float speed = 1.0f;
    // Played when the animator is switched on with no state playing.
    std::string defaultState;

    // Adds (or replaces) a state; the reference stays valid until the next addState.
    AnimationState& addState(std::string name, float length, bool loop = false);
    const AnimationState* findState(std::string_view name) const;

    // Starts a state from `normalizedTime` (0 = its start) and poses the objects at
    // once. False (with a warning) when there is no such state.
    bool play(std::string_view name, float normalizedTime = 0.0f);
    // Stops playing; the pose stays where it is.
    void stopPlayback();

    bool isPlaying() const { return m_current >= 0; }
    // The playing state's name, empty when none.
    std::string_view currentState() const;
    bool isPlaying(std::string_view state) const { return isPlaying() && currentState() == state; }
    float normalizedTime() const;

    // Advances by `dt` seconds: poses the objects, then fires the events passed.
    void advance(float dt);

    void OnEnable() override;
    void Update() override;
    void reflect(Fields& f) override;

private:
    void applyPose();
    void fireEvents(double from, double to, bool includeFrom);

    std::vector<AnimationState> m_states;
    int m_current = -1;
    double m_time = 0.0;  // seconds into the current state, not wrapped
    bool m_freshStart = false;
    std::uint32_t m_playSerial = 0;
};

}  // namespace engine
