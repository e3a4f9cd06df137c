#pragma once
// The desktop's own choices, remembered between runs in settings.json (the settings
// file reads and writes them; it lives beside the save in --data-dir runs, else in the
// user's config folder). The game's own switches (music and vibration on the menu's
// SETTINGS panel) stay what they are in the game; these are the window's, the
// mixer's, the keyboard's and the player's comfort options, and never touch the save.
//
// One copy lives in the engine that runs (Engine::settings()); whoever changes a field
// calls Engine::settingsChanged(), which bumps `revision`, so readers that cache
// something derived from a field (a mixer gain, a font size) can tell it moved.

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace engine {

struct WindowPlace {
    int x = 0;
    int y = 0;
    int width = 540;
    int height = 960;
    friend bool operator==(const WindowPlace&, const WindowPlace&) = default;
};

struct DesktopSettings {
    // Volumes, 0-100; the heard gain of a sound is master x its own (music or effects).
    int masterVolume = 100;
    int musicVolume = 100;
    int effectsVolume = 100;

    bool fullscreen = false;
    // The size and place the player last left the window at; none: fit the display.
    std::optional<WindowPlace> window;
    bool vsync = true;
    // Frames a second at most: -1 the display's refresh rate, 0 no cap.
    int fpsCap = -1;
    // Anti-aliasing samples: -1 none on a software renderer, else 4.
    int msaa = -1;
    // The 3D scene's resolution, in percent of each side of the window's: -1 (auto, see
    // GameWindow::Options::renderScale), 50 or 75 (drawn smaller and stretched over the
    // window) or 100. The text and the menus are drawn at full resolution either way.
    int renderScale = -1;

    // Action name ("steer_up", "pause", ...) to SDL scancode (the key's place on the
    // keyboard, not its label). Missing actions keep their default keys.
    std::map<std::string, int> keyBindings;

    bool pauseOnFocusLoss = true;
    // No camera shake and no panel pop-ins.
    bool reducedMotion = false;
    // The first match's how-to-play hint has been shown once.
    bool firstMatchHintSeen = false;

    // The interface language ("es", "de", ...); empty: follow the environment.
    std::string language;
    // The rival labels' and markers' colours: "standard" (red / green) or
    // "blue-orange" (told apart under the common colour-blindnesses).
    std::string palette = "standard";
    // The menus' and the HUD's text and button size, in percent: 100, 125 or 150.
    int uiScale = 100;

    // Bumped by Engine::settingsChanged(); never stored.
    std::uint64_t revision = 0;
};

}  // namespace engine
