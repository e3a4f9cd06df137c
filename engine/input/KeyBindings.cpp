#include "engine/input/KeyBindings.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Language.h"

namespace engine {
namespace {

// Today's keys: WASD and the arrows steer, P pauses, Return and Space confirm,
// Escape goes back, the key left of 1 opens the log console.
const std::vector<KeyAction>& table() {
    static const std::vector<KeyAction> actions = {
        {"steer_up", engine::trMark("STEER UP"), SDL_SCANCODE_W, {"Up"}},
        {"steer_down", engine::trMark("STEER DOWN"), SDL_SCANCODE_S, {"Down"}},
        {"steer_left", engine::trMark("STEER LEFT"), SDL_SCANCODE_A, {"Left"}},
        {"steer_right", engine::trMark("STEER RIGHT"), SDL_SCANCODE_D, {"Right"}},
        {"pause", engine::trMark("PAUSE"), SDL_SCANCODE_P, {"Pause", "GamepadStart"}},
        {"confirm", engine::trMark("CONFIRM"), SDL_SCANCODE_RETURN, {"Space", "GamepadA"}},
        {"back", engine::trMark("BACK"), SDL_SCANCODE_ESCAPE, {"GamepadB"}},
        {"console", engine::trMark("LOG CONSOLE"), SDL_SCANCODE_GRAVE, {"GamepadBack"}},
    };
    return actions;
}

bool validScancode(int scancode) {
    return scancode > SDL_SCANCODE_UNKNOWN && scancode < SDL_NUM_SCANCODES;
}

}  // namespace

std::span<const KeyAction> KeyBindings::actions() {
    return table();
}

const KeyAction* KeyBindings::find(std::string_view action) {
    for (const KeyAction& a : table())
        if (action == a.name) return &a;
    return nullptr;
}

int KeyBindings::scancodeOf(const DesktopSettings& settings, std::string_view action) {
    const KeyAction* a = find(action);
    if (!a) return 0;
    auto it = settings.keyBindings.find(a->name);
    return it != settings.keyBindings.end() && validScancode(it->second) ? it->second
                                                                         : a->defaultScancode;
}

std::vector<std::string> KeyBindings::keysOf(const DesktopSettings& settings,
                                             std::string_view action) {
    const KeyAction* a = find(action);
    if (!a) return {};
    std::vector<std::string> keys{keyName(scancodeOf(settings, action))};
    for (const std::string& extra : a->extraKeys) {
        const int code = scancodeOfName(extra);
        const bool taken =
            code != 0 && std::any_of(table().begin(), table().end(), [&](const KeyAction& other) {
                return &other != a && scancodeOf(settings, other.name) == code;
            });
        if (!taken && extra != keys.front()) keys.push_back(extra);
    }
    return keys;
}

bool KeyBindings::bind(DesktopSettings& settings, std::string_view action, int scancode) {
    const KeyAction* a = find(action);
    if (!a || !validScancode(scancode) || keyName(scancode).empty()) return false;
    const int old = scancodeOf(settings, action);
    for (const KeyAction& other : table())
        if (&other != a && scancodeOf(settings, other.name) == scancode)
            settings.keyBindings[other.name] = old;
    settings.keyBindings[a->name] = scancode;
    return true;
}

void KeyBindings::reset(DesktopSettings& settings) {
    settings.keyBindings.clear();
}

std::string KeyBindings::keyName(int scancode) {
    if (!validScancode(scancode)) return {};
    // The keypad's Enter is the big one's twin: both confirm and end a typed name.
    if (scancode == SDL_SCANCODE_KP_ENTER) return "Return";
    return SDL_GetScancodeName(static_cast<SDL_Scancode>(scancode));
}

int KeyBindings::scancodeOfName(std::string_view name) {
    if (name.empty()) return 0;
    return SDL_GetScancodeFromName(std::string(name).c_str());
}

std::string KeyBindings::label(int scancode) {
    if (!validScancode(scancode)) return {};
    // Without a keyboard (no video subsystem) SDL knows no layout and gives no key.
    const SDL_Keycode key = SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(scancode));
    const char* name = key != SDLK_UNKNOWN ? SDL_GetKeyName(key) : "";
    return name[0] ? std::string(name) : keyName(scancode);
}

}  // namespace engine
