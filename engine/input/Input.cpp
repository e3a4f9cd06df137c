/*
 * Turns pointer, key, stick and text events into state that game code can poll. Events arriving
 * between frames update the held state at once but leave their down and up edges pending;
 * beginFrame publishes those edges for the frame and also latches them for fixed steps, until
 * afterFixedSteps clears the latches. Queries choose between the two sets by whether a fixed step
 * is running. Incoming events also go to an optional listener through tell.
 */
#include "engine/input/Input.h"

#include <cmath>

#include "engine/input/KeyBindings.h"

namespace engine {

Input& Input::install(Engine& engine) {
    return *engine.addSubsystem(std::make_unique<Input>());
}

Input* Input::get() {
    Engine* e = Engine::currentOrNull();
    return e ? e->subsystem<Input>() : nullptr;
}

bool Input::pointerWentDown() const {
    return !m_blocked && pointerWentDownRaw();
}
bool Input::pointerWentUp() const {
    return !m_blocked && pointerWentUpRaw();
}
// Claimed keys are hidden from these queries but not from the Raw ones; pointer queries heed only
// m_blocked.
bool Input::keyHeld(std::string_view key) const {
    return !m_blocked && !m_keysClaimed && keyHeldRaw(key);
}
bool Input::keyWentDown(std::string_view key) const {
    return !m_blocked && !m_keysClaimed && keyWentDownRaw(key);
}

void Input::releaseKeys() {
    if (!m_keysClaimed) return;
    m_keysClaimed = false;
    // The presses of this frame belonged to whoever held the claim, so their down edges are wiped
    // before others can see them. The keys still count as held.
    for (const std::string& name : m_frameDownOrder) {
        auto it = m_keys.find(name);
        if (it != m_keys.end()) it->second.downFrame = it->second.downFixed = false;
    }
}

// Looks an action's keys up once and keeps them until the settings revision changes. The result
// refers into that cache, so it should not be kept across a settings change.
const std::vector<std::string>& Input::keysOfAction(std::string_view action) const {
    static const std::vector<std::string> kNone;
    const Engine* e = Engine::currentOrNull();
    if (!e) return kNone;
    if (e->settings().revision != m_actionKeysRevision) {
        m_actionKeys.clear();
        m_actionKeysRevision = e->settings().revision;
    }
    auto it = m_actionKeys.find(action);
    if (it == m_actionKeys.end())
        it = m_actionKeys.emplace(std::string(action), KeyBindings::keysOf(e->settings(), action))
                 .first;
    return it->second;
}

bool Input::actionHeld(std::string_view action) const {
    // Entries are made on the first event for a key and not erased here, so an empty map means no
    // key can match and the binding lookup is skipped.
    if (m_keys.empty()) return false;
    for (const std::string& k : keysOfAction(action))
        if (keyHeld(k)) return true;
    return false;
}

bool Input::actionWentDown(std::string_view action) const {
    if (m_keys.empty()) return false;
    for (const std::string& k : keysOfAction(action))
        if (keyWentDown(k)) return true;
    return false;
}

bool Input::pointerWentDownRaw() const {
    const Engine* e = Engine::currentOrNull();
    // Frames and fixed steps do not run one to one, so each has its own copy of the edge.
    return e && e->time().inFixedStep ? m_downFixed : m_downFrame;
}

bool Input::pointerWentUpRaw() const {
    const Engine* e = Engine::currentOrNull();
    return e && e->time().inFixedStep ? m_upFixed : m_upFrame;
}

bool Input::keyHeldRaw(std::string_view key) const {
    // No key pressed since start (a headless run): no name to build for the lookup.
    if (m_keys.empty()) return false;
    auto it = m_keys.find(std::string(key));
    return it != m_keys.end() && it->second.held;
}

bool Input::keyWentDownRaw(std::string_view key) const {
    if (m_keys.empty()) return false;
    auto it = m_keys.find(std::string(key));
    if (it == m_keys.end()) return false;
    const Engine* e = Engine::currentOrNull();
    return e && e->time().inFixedStep ? it->second.downFixed : it->second.downFrame;
}

bool Input::keyWentUp(std::string_view key) const {
    if (m_blocked || m_keysClaimed || m_keys.empty()) return false;
    auto it = m_keys.find(std::string(key));
    if (it == m_keys.end()) return false;
    const Engine* e = Engine::currentOrNull();
    return e && e->time().inFixedStep ? it->second.upFixed : it->second.upFrame;
}

void Input::tell(InputEvent::Kind kind, Vec2 at, bool down, std::string_view text) {
    if (!m_listener) return;
    const Engine* e = Engine::currentOrNull();
    // Input fed while the engine is inside a frame is not passed on to the listener.
    if (e && e->inFrame()) return;
    m_listener->heard(InputEvent{kind, at, down, std::string(text)});
}

void Input::feedBackground(bool inBackground) {
    tell(InputEvent::Kind::Background, Vec2(0.0f), inBackground);
    if (Engine* e = Engine::currentOrNull()) e->setApplicationPaused(inBackground);
}

void Input::feedMarker(std::string_view name) {
    tell(InputEvent::Kind::Marker, Vec2(0.0f), false, name);
}

void Input::feedText(std::string_view utf8) {
    tell(InputEvent::Kind::Text, Vec2(0.0f), false, utf8);
    m_text += utf8;
}

void Input::pointerDown(Vec2 position) {
    tell(InputEvent::Kind::PointerDown, position);
    m_padLast = false;
    m_position = position;
    m_pressPosition = position;
    // Held changes at once, while the down edge waits for beginFrame.
    m_held = true;
    m_pendingDown = true;
}

void Input::pointerMove(Vec2 position) {
    if (position != m_position) tell(InputEvent::Kind::PointerMove, position);
    m_position = position;
}

void Input::pointerUp(Vec2 position) {
    tell(InputEvent::Kind::PointerUp, position);
    m_position = position;
    // A release without a press moves the position but makes no up edge. A press and release
    // between two frames leave both edges pending, so a quick tap is not lost.
    if (!m_held && !m_pendingDown) return;
    m_held = false;
    m_pendingUp = true;
}

void Input::key(std::string_view key, bool down) {
    tell(InputEvent::Kind::Key, Vec2(0.0f), down, key);
    // releaseAll calls this while looping over m_keys, which relies on the name being present
    // already so that nothing is inserted.
    auto& state = m_keys[std::string(key)];
    auto& pending = m_pendingKeys[std::string(key)];
    // A repeated down for a held key makes no second edge. In pending, first is the down edge and
    // second the up edge.
    if (down && !state.held) {
        pending.first = true;
        m_pendingDownOrder.emplace_back(key);
        m_padLast = key.starts_with("Gamepad");
    }
    if (!down && state.held) pending.second = true;
    state.held = down;
}

void Input::setGamepadStick(Vec2 stick) {
    if (stick != m_rawStick) tell(InputEvent::Kind::Stick, stick);
    m_rawStick = stick;
    constexpr float kDeadZone = 0.2f;
    const float len = glm::length(stick);
    // Lengths under 0.2 become zero and lengths over 1 are scaled back to 1: (1, 1) has length
    // 1.41 and gives about (0.71, 0.71), while (0.3, 0.4) passes unchanged.
    m_stick = len < kDeadZone ? Vec2(0.0f) : stick / std::max(len, 1.0f);
    if (len >= kDeadZone) m_padLast = true;
}

void Input::releaseAll() {
    // Releases go through the ordinary calls, so game code sees normal up edges at the next
    // beginFrame.
    if (m_held) pointerUp(m_position);
    for (auto& [name, state] : m_keys)
        if (state.held) key(name, false);
    setGamepadStick(Vec2(0.0f));
}

void Input::beginFrame() {
    // Runs before the pending state is collected, so input the listener feeds here counts for this
    // frame.
    if (m_listener) m_listener->step();
    m_frameText = std::exchange(m_text, {});
    m_downFrame = m_pendingDown;
    m_upFrame = m_pendingUp;
    // Added to the latch instead of replacing it: a press in a frame with no fixed step is still
    // there in the next frame, when m_pendingDown is false again.
    m_downFixed = m_downFixed || m_pendingDown;
    m_upFixed = m_upFixed || m_pendingUp;
    m_pendingDown = m_pendingUp = false;
    // Walks all known keys, not just the pending ones, so that last frame's edges are cleared.
    for (auto& [name, state] : m_keys) {
        auto it = m_pendingKeys.find(name);
        const bool down = it != m_pendingKeys.end() && it->second.first;
        const bool up = it != m_pendingKeys.end() && it->second.second;
        state.downFrame = down;
        state.upFrame = up;
        state.downFixed = state.downFixed || down;
        state.upFixed = state.upFixed || up;
    }
    m_pendingKeys.clear();
    m_frameDownOrder = std::exchange(m_pendingDownOrder, {});
}

void Input::heldFrame(float) {
    beginFrame();
    // Counts as if one fixed step had run, so presses made during such frames do not stay latched
    // for a later step.
    afterFixedSteps(1);
}

void Input::afterFixedSteps(int stepsRun) {
    // Latches hold until at least one fixed step has seen them.
    if (stepsRun == 0) return;
    m_downFixed = m_upFixed = false;
    for (auto& [name, state] : m_keys)
        state.downFixed = state.upFixed = false;
}

bool loadSceneHeard(Engine& engine, std::string_view name) {
    // The marker is sent before the load, so a listener hears of the scene ahead of any input that
    // follows it. Without an Input subsystem the scene loads all the same.
    if (Input* input = engine.subsystem<Input>())
        input->feedMarker(std::string(kSceneMarker) + std::string(name));
    return engine.loadSceneNow(name);
}

}  // namespace engine
