#pragma once
// The keyboard's actions and the keys they sit on, by place, not by label.
//
// A binding is an SDL scancode: the physical key, named after what a US keyboard
// prints on it. So the steering keys stay under the left hand whatever the layout
// (W's place types "z" on a French keyboard, and still steers up), and a script's
// `press W` means the key in W's place. What the player is shown is the label of
// the current layout (label()), "Z" there.
//
// The bindings live in Engine::settings().keyBindings (action -> scancode); an action
// missing there keeps its default key. Each action also has fixed extra keys that
// cannot be rebound (the arrows steer too, Space confirms too, the pad's buttons),
// and an extra key that the player has bound to another action serves that action only.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/DesktopSettings.h"

namespace engine {

struct KeyAction {
    const char* name;   // "steer_up": the settings file's and the code's name
    const char* title;  // "STEER UP": what the key-binding page shows
    int defaultScancode;
    // Keys that also do it, by our key names (Input.h): arrows, pad buttons.
    std::vector<std::string> extraKeys;
};

class KeyBindings {
public:
    // The rebindable actions, in the order the key-binding page lists them.
    static std::span<const KeyAction> actions();
    static const KeyAction* find(std::string_view action);

    // The scancode `action` sits on now: its binding, else its default; 0 for an
    // unknown action.
    static int scancodeOf(const DesktopSettings& settings, std::string_view action);
    // The keys (by our key names) that do `action` now: its bound key, then the extra
    // keys that no other action has taken.
    static std::vector<std::string> keysOf(const DesktopSettings& settings,
                                           std::string_view action);

    // Puts `action` on `scancode`. An action that had that key gets the key `action`
    // had, so no key does two things and no action is left without one. False (and
    // nothing changed) for an unknown action or a key that has no name.
    [[nodiscard]] static bool bind(DesktopSettings& settings, std::string_view action,
                                   int scancode);
    // Every action back on its default key.
    static void reset(DesktopSettings& settings);

    // Our key name of a scancode (Input.h): the US keyboard's label ("W", "Left",
    // "Return"); empty for a scancode with none.
    static std::string keyName(int scancode);
    // The scancode of one of our key names; 0 for none (gamepad buttons included).
    static int scancodeOfName(std::string_view name);
    // What the current keyboard layout prints on the key ("Z" in W's place on a French
    // layout); the US label where no layout is known (headless).
    static std::string label(int scancode);
};

}  // namespace engine
