#include "engine/input/KeyBindings.h"

#include <SDL.h>
#include <fmt/format.h>

#include <algorithm>

#include "engine/core/Language.h"
#include "engine/core/SdlLibrary.h"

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

// The names of the keys on a keyboard's main block, the arrows and the modifiers,
// known without SDL: a headless run reads its actions' keys every frame and must not
// load SDL for them. They are SDL's own names for these keys (a test holds the two
// together); every other key's name comes from SDL.
struct NamedKey {
    SDL_Scancode scancode;
    std::string_view name;
};
constexpr NamedKey kNamedKeys[] = {
    {SDL_SCANCODE_RETURN, "Return"},
    {SDL_SCANCODE_ESCAPE, "Escape"},
    {SDL_SCANCODE_BACKSPACE, "Backspace"},
    {SDL_SCANCODE_TAB, "Tab"},
    {SDL_SCANCODE_SPACE, "Space"},
    {SDL_SCANCODE_MINUS, "-"},
    {SDL_SCANCODE_EQUALS, "="},
    {SDL_SCANCODE_LEFTBRACKET, "["},
    {SDL_SCANCODE_RIGHTBRACKET, "]"},
    {SDL_SCANCODE_BACKSLASH, "\\"},
    {SDL_SCANCODE_SEMICOLON, ";"},
    {SDL_SCANCODE_APOSTROPHE, "'"},
    {SDL_SCANCODE_GRAVE, "`"},
    {SDL_SCANCODE_COMMA, ","},
    {SDL_SCANCODE_PERIOD, "."},
    {SDL_SCANCODE_SLASH, "/"},
    {SDL_SCANCODE_CAPSLOCK, "CapsLock"},
    {SDL_SCANCODE_PAUSE, "Pause"},
    {SDL_SCANCODE_INSERT, "Insert"},
    {SDL_SCANCODE_HOME, "Home"},
    {SDL_SCANCODE_PAGEUP, "PageUp"},
    {SDL_SCANCODE_DELETE, "Delete"},
    {SDL_SCANCODE_END, "End"},
    {SDL_SCANCODE_PAGEDOWN, "PageDown"},
    {SDL_SCANCODE_RIGHT, "Right"},
    {SDL_SCANCODE_LEFT, "Left"},
    {SDL_SCANCODE_DOWN, "Down"},
    {SDL_SCANCODE_UP, "Up"},
    {SDL_SCANCODE_LCTRL, "Left Ctrl"},
    {SDL_SCANCODE_LSHIFT, "Left Shift"},
    {SDL_SCANCODE_LALT, "Left Alt"},
    {SDL_SCANCODE_RCTRL, "Right Ctrl"},
    {SDL_SCANCODE_RSHIFT, "Right Shift"},
    {SDL_SCANCODE_RALT, "Right Alt"},
};

// A letter, digit or function key's name ("W", "7", "F5"), or a named key's; "" for
// any other key.
std::string builtInName(int scancode) {
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return std::string(1, static_cast<char>('A' + (scancode - SDL_SCANCODE_A)));
    // SDL numbers the digits as the keyboard's row runs: 1 to 9, then 0.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_0)
        return std::string(1, static_cast<char>('0' + (scancode - SDL_SCANCODE_1 + 1) % 10));
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12)
        return fmt::format("F{}", scancode - SDL_SCANCODE_F1 + 1);
    for (const NamedKey& key : kNamedKeys)
        if (key.scancode == scancode) return std::string(key.name);
    return {};
}

// The scancode of a built-in name, exactly as builtInName gives it; 0 for another name.
int builtInScancode(std::string_view name) {
    for (const NamedKey& key : kNamedKeys)
        if (key.name == name) return key.scancode;
    // Letters, digits and F-keys: the names builtInName makes for them.
    for (int scancode = SDL_SCANCODE_A; scancode <= SDL_SCANCODE_F12; ++scancode)
        if (builtInName(scancode) == name) return scancode;
    return 0;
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
    if (std::string name = builtInName(scancode); !name.empty()) return name;
    return SDL_GetScancodeName(static_cast<SDL_Scancode>(scancode));
}

int KeyBindings::scancodeOfName(std::string_view name) {
    if (name.empty()) return 0;
    if (const int scancode = builtInScancode(name)) return scancode;
    // The pad's buttons have our own names ("GamepadA"), never a key's.
    if (name.starts_with("Gamepad")) return 0;
    return SDL_GetScancodeFromName(std::string(name).c_str());
}

std::string KeyBindings::label(int scancode) {
    if (!validScancode(scancode)) return {};
    // Without a keyboard (no video subsystem) SDL knows no layout and gives no key; with
    // SDL not even loaded (headless) there is no need to load it to hear that.
    if (!SdlLibrary::isOpen()) return keyName(scancode);
    const SDL_Keycode key = SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(scancode));
    const char* name = key != SDLK_UNKNOWN ? SDL_GetKeyName(key) : "";
    return name[0] ? std::string(name) : keyName(scancode);
}

}  // namespace engine
