#pragma once
// The player's input: the primary pointer (left mouse button or first finger), the
// keyboard and a gamepad's left stick.
//
// Screen positions are in pixels of the reference screen (ReferenceScreen.h) with the
// origin at the bottom left, whatever the window's real size (the window maps its pixels
// onto the letterboxed reference screen). Devices and scripts feed events in through
// the feed functions; game code reads the state.
//
// Went-down and went-up: in Update they tell whether the press or release happened
// since the last frame; in FixedUpdate they stay set until a fixed step has seen them,
// so a tap that starts and ends between two physics steps is never lost.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/ReferenceScreen.h"
#include "engine/input/InputEvent.h"

namespace engine {

class Input : public Subsystem {
public:
    const char* name() const override { return "input"; }

    // Adds input to the engine and returns it. Add it first: every later subsystem
    // reads this frame's pointer state.
    static Input& install(Engine& engine);
    static Input* get();  // the current engine's input, or nullptr

    // ---- reading -------------------------------------------------------------------
    Vec2 pointerPosition() const { return m_position; }
    // Where the latest press landed. It differs from pointerPosition() once the pointer
    // has moved, even when the press and the first move came in the same frame.
    Vec2 pointerPressPosition() const { return m_pressPosition; }
    bool pointerHeld() const { return m_held && !m_blocked; }
    bool pointerWentDown() const;
    bool pointerWentUp() const;
    // Keys by name: "Left", "Right", "Up", "Down", "W", "A", "S", "D", "Space",
    // "Return", "Escape", "F1", "F11", "`" ...; gamepad buttons "GamepadA", "GamepadB",
    // "GamepadStart", "GamepadBack". A keyboard key is named by its place: what a US
    // keyboard prints there, whatever the layout (KeyBindings::keyName).
    bool keyHeld(std::string_view key) const;
    bool keyWentDown(std::string_view key) const;
    bool keyWentUp(std::string_view key) const;
    // Actions by name ("steer_up", "confirm"...; KeyBindings.h): any of the keys the
    // current engine's settings put the action on.
    bool actionHeld(std::string_view action) const;
    bool actionWentDown(std::string_view action) const;
    // The keys that went down since the last frame, in the order they were pressed
    // (the key-binding page's capture).
    const std::vector<std::string>& keysWentDown() const {
        static const std::vector<std::string> kNone;
        return m_blocked ? kNone : m_frameDownOrder;
    }
    // Whether the gamepad (a button or the stick off centre) was used after the
    // keyboard, mouse or touch: prompts name pad buttons then.
    bool padUsedLast() const { return m_padLast; }
    // Gamepad left stick, each axis -1 to 1 with screen-up positive, dead zone applied.
    Vec2 gamepadStick() const { return m_blocked ? Vec2(0.0f) : m_stick; }
    // When the retained UI or the GUI owns the pointer this frame (a press on a button),
    // the game's joystick should not react to it.
    bool pointerOverUi() const { return m_pointerOverUi; }
    void setPointerOverUi(bool over) { m_pointerOverUi = over; }

    // ---- blocking (a full-screen ad owns the input) ----------------------------------
    // While blocked, everything above reads as idle (no press, no key, centred stick,
    // no typed text); the pointer position still follows the device. The owner of
    // the block reads the devices through the *Raw functions.
    void setBlocked(bool blocked) { m_blocked = blocked; }
    bool blocked() const { return m_blocked; }
    bool pointerHeldRaw() const { return m_held; }
    bool pointerWentDownRaw() const;
    bool pointerWentUpRaw() const;
    bool keyHeldRaw(std::string_view key) const;
    bool keyWentDownRaw(std::string_view key) const;

    // ---- claiming the keyboard (a page waiting for a key to bind) ----------------------
    // While the keys are claimed every key and action reads as idle to everyone; the
    // claimer reads keysWentDown(). Letting go hides the keys that went down in this
    // frame from the rest of it, so the key just chosen does not also act (P would
    // otherwise also close the pause panel the page was opened from). The pointer, the
    // stick and typed text are not claimed.
    void claimKeys() { m_keysClaimed = true; }
    void releaseKeys();
    bool keysClaimed() const { return m_keysClaimed; }

    // ---- feeding (devices, scripts) ------------------------------------------------
    void pointerDown(Vec2 position);
    void pointerMove(Vec2 position);
    void pointerUp(Vec2 position);
    void pointerUp() { pointerUp(m_position); }
    void key(std::string_view key, bool down);
    void setGamepadStick(Vec2 stick);
    // UTF-8 text typed since the last frame (the window's text input). The UI's
    // focused input field takes it with takeText(); editing keys arrive as keys
    // ("Backspace", "Return", "Delete", "Left", "Right").
    void feedText(std::string_view utf8);
    std::string takeText() { return m_blocked ? std::string() : std::exchange(m_frameText, {}); }
    const std::string& frameText() const { return m_frameText; }
    // Drops every held key and the pointer (focus loss).
    void releaseAll();
    // The app went to the background (true) or came back: the engine hears it
    // (Engine::setApplicationPaused), and so does a listener.
    void feedBackground(bool inBackground);
    // A driver's named action between frames (the demo switching its autopilot on),
    // heard by a listener so that a replay can do the same at the same step.
    void feedMarker(std::string_view name);

    // ---- listening (replays) -------------------------------------------------------
    // What is fed between frames (by the window, a script, a driver) is heard; what
    // game code feeds during a frame (the autopilot's thumb) is not, since the replayed
    // game feeds it again itself. One listener at a time; nullptr: none.
    void setListener(InputListener* listener) { m_listener = listener; }

    // ---- frame hooks ---------------------------------------------------------------
    void beginFrame() override;
    void afterFixedSteps(int stepsRun) override;
    // A held game sees none of the held frames' presses: they are frame state for
    // whoever holds it (the ad screen reads them raw), and no fixed-step latch keeps
    // them for after the hold.
    void heldFrame(float realSeconds) override;

private:
    struct KeyState {
        bool held = false;
        bool downFrame = false, upFrame = false;  // since the previous frame
        bool downFixed = false, upFixed = false;  // until a fixed step has run
    };

    Vec2 m_position{0.0f};
    Vec2 m_pressPosition{0.0f};
    bool m_held = false;
    // Events fed since the last beginFrame, promoted to frame state there.
    bool m_pendingDown = false, m_pendingUp = false;
    bool m_downFrame = false, m_upFrame = false;
    bool m_downFixed = false, m_upFixed = false;
    bool m_pointerOverUi = false;
    bool m_blocked = false;
    bool m_keysClaimed = false;
    Vec2 m_stick{0.0f};
    std::string m_text, m_frameText;
    std::unordered_map<std::string, KeyState> m_keys;
    std::unordered_map<std::string, std::pair<bool, bool>> m_pendingKeys;  // down, up
    std::vector<std::string> m_pendingDownOrder, m_frameDownOrder;
    bool m_padLast = false;
    InputListener* m_listener = nullptr;
    // Each action's keys as the settings of `m_actionKeysRevision` put them: finding
    // them anew on every call (key names to scancodes and back) cost a fifth of a
    // headless match.
    mutable std::map<std::string, std::vector<std::string>, std::less<>> m_actionKeys;
    mutable std::uint64_t m_actionKeysRevision = ~std::uint64_t{0};
    const std::vector<std::string>& keysOfAction(std::string_view action) const;
    Vec2 m_rawStick{0.0f};

    void tell(InputEvent::Kind kind, Vec2 at = Vec2(0.0f), bool down = false,
              std::string_view text = {});
};

// Loads a scene now (between frames, Engine::loadSceneNow) and lets a listening
// recording hear it, so that its replay loads the scene before the same step.
bool loadSceneHeard(Engine& engine, std::string_view name);

}  // namespace engine
