#pragma once
// The key-binding page: every keyboard action with the key it sits on (by the current
// layout's label), "RESET KEYS" and "BACK". Selecting a row (click, Return, the pad's
// A) waits for a key: the next key pressed is put on that action (the action that had
// it gets the row's old key in exchange), Escape, the pad's B or a click leaves it as
// it was. Changes go into Engine::settings().keyBindings at once.
//
// The behaviour sits on the page's root object (the template "keybindings", built in
// game/scenes/KeyBindingBuild.cpp); openKeyBindingPage() puts one over a canvas.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Engine.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

class KeyBindingPage : public engine::Component {
public:
    // Scene settings: one row and one key label per KeyBindings::actions(), in order.
    std::vector<engine::Handle<engine::ui::Button>> rows;
    std::vector<engine::Handle<engine::ui::Text>> keys;
    engine::Handle<engine::ui::Button> reset, back;
    engine::Handle<engine::ui::Text> hint;  // what to do now
    // The row waiting for its key; -1: none (read only).
    int capturing = -1;
    // The colour of a row's key pill, and of the pill of the row waiting for its key.
    static constexpr engine::Vec4 kPill{0.03f, 0.04f, 0.1f, 0.85f};
    static constexpr engine::Vec4 kWaitingPill{0.75f, 0.38f, 0.05f, 1.0f};
    // Called once, when BACK (or Escape) closes the page.
    std::function<void()> onClosed;

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void reflect(engine::Fields& f) override;

    // Starts waiting for the key of row `row`.
    void capture(int row);
    // Stops waiting; the binding stays as it was.
    void cancelCapture();
    // Every action back on its default key.
    void resetfunc();
    // Closes the page (it removes itself) and calls onClosed.
    void backfunc();

private:
    void takeKey();
    void setButtonsInteractable(bool on);
    void refresh();
    std::uint64_t m_captureFrame = 0;  // keys of the frame that started a capture are not taken
    std::uint64_t m_shownRevision = ~std::uint64_t{0};
    bool m_closed = false;
};

// Opens a key-binding page over `canvas` (a root canvas object) and returns its root;
// `onClosed` runs when the player leaves it.
engine::GameObject* openKeyBindingPage(engine::GameObject& canvas, std::function<void()> onClosed);
