#pragma once
// The desktop settings page, opened from the menu's SETTINGS panel (DESKTOP) and from
// the match's pause panel: the master, music and effects volumes as sliders, the
// fullscreen, vsync, pause-when-away and reduced-motion toggles, the frame cap and the
// anti-aliasing as choices, RESET TO DEFAULTS and BACK (Escape, the pad's B).
//
// Every change goes straight into the engine's desktop settings (and so into the
// mixer, the window and settings.json by the end of the frame); the game's own music
// and vibration switches are not these and are left alone. A slider moves by a tenth
// with Left and Right (the pad's too) while it has the focus ring, or to where the
// pointer presses or drags it. RESET TO DEFAULTS puts back the settings this page
// shows, nothing else (the keys, the text page's choices and the hint keep theirs).
// TEXT opens a page of its own for the language, the rivals' colours and the text size.
// For text sizes above 100 % the page is laid out on two cards, the second opened by
// MORE over the first; its BACK (Escape, B) goes back to the first, the ring onto MORE.
// Hiding the page (BACK, or going on with a paused match) hides the pages over it too.

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

class DesktopSettingsView : public engine::Component {
public:
    // A slider: its track (the button the ring and the pointer take), the fill whose
    // horizontal scale is the value, and the "70%" text.
    struct Slider {
        engine::Handle<engine::ui::Button> track;
        engine::Handle<engine::GameObject> fill;
        engine::Handle<engine::ui::Text> value;
    };
    // A toggle or a choice: its button and the text on it.
    struct Choice {
        engine::Handle<engine::ui::Button> button;
        engine::Handle<engine::ui::Text> value;
    };
    enum SliderId { kMaster, kMusic, kEffects, kSliderCount };
    enum ToggleId { kFullscreen, kVsync, kPauseAway, kReducedMotion, kToggleCount };

    std::array<Slider, kSliderCount> sliders;
    std::array<Choice, kToggleCount> toggles;
    Choice fpscap, msaa;
    engine::Handle<engine::ui::Button> reset, back;
    // The TEXT page beside it: the interface's language, the rivals' colours and the
    // size of texts (each shows from the next screen the game builds), its BACK, and
    // the TEXT button that opens it.
    Choice language, palette, textSize;
    engine::Handle<engine::ui::Button> text, textBack;
    engine::Handle<engine::GameObject> textPage;
    // The second card of the larger text sizes' layout, the MORE button that opens it
    // and its BACK; none at 100 %, where everything is on one card.
    engine::Handle<engine::ui::Button> more, moreBack;
    engine::Handle<engine::GameObject> morePage;
    // The button that opens the key-binding page over `keysCanvas`, and what opens it;
    // none when the game has no such page.
    engine::Handle<engine::ui::Button> keys;
    engine::Handle<engine::GameObject> keysCanvas;
    std::function<void(engine::GameObject& canvas)> openKeys;

    // Steps of a slider, in percent.
    static constexpr int kVolumeStep = 10;
    // The frame caps and anti-aliasing samples the choices go through, in order.
    static constexpr std::array<int, 6> kFpsCaps = {-1, 30, 60, 120, 144, 0};
    static constexpr std::array<int, 4> kMsaaChoices = {-1, 0, 2, 4};
    // The languages (empty: the environment's), palettes and text sizes, in order.
    static constexpr std::array<std::string_view, 4> kLanguages = {"", "en", "es", "de"};
    static constexpr std::array<std::string_view, 2> kPalettes = {"standard", "blue-orange"};
    static constexpr std::array<int, 3> kTextSizes = {100, 125, 150};

    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void reflect(engine::Fields& f) override;

    void setVolume(SliderId slider, int percent);
    void flip(ToggleId toggle);
    // The next (+1) or previous (-1) frame cap / anti-aliasing choice, round the list.
    void stepFpsCap(int by);
    void stepMsaa(int by);
    void stepLanguage(int by);
    void stepPalette(int by);
    void stepTextSize(int by);
    void resetfunc();
    void backfunc();

    // What the choices show: "DISPLAY", "NONE", "60"; "AUTO", "OFF", "4X".
    static std::string fpsCapText(int cap);
    static std::string msaaText(int samples);
    // "AUTO", "ENGLISH", "ESPAÑOL", "DEUTSCH" (each language by its own name);
    // "RED / GREEN", "BLUE / ORANGE".
    static std::string languageText(std::string_view language);
    static std::string paletteText(std::string_view palette);

private:
    int& volumeOf(SliderId slider);
    bool& flagOf(ToggleId toggle);
    void changed();
    // Shows the settings as they are now.
    void refresh();
    std::uint64_t m_shown = ~std::uint64_t{0};  // the settings' revision on screen
};
