#include "game/menus/KeyBindingPage.h"

#include <algorithm>
#include <cctype>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Language.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/KeyBindings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Palette.h"

using engine::KeyBindings;

namespace {

constexpr const char* kIdleHint = engine::trMark("Select an action, then press its new key");

// Key labels in the menus' capitals ("RETURN", "LEFT SHIFT"); letters beyond ASCII
// keep their case.
std::string shout(std::string label) {
    for (char& c : label)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return label;
}

}  // namespace

void KeyBindingPage::Start() {
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (auto* b = rows[i].get())
            b->onClick.add([this, i] { capture(static_cast<int>(i)); }, this);
    if (auto* b = reset.get()) b->onClick.add([this] { resetfunc(); }, this);
    if (auto* b = back.get()) b->onClick.add([this] { backfunc(); }, this);
    refresh();
}

void KeyBindingPage::Update() {
    if (capturing >= 0) takeKey();
    if (engine::Engine::current().settings().revision != m_shownRevision) refresh();
}

void KeyBindingPage::OnDestroy() {
    // A page taken away while it waits (its scene unloaded) gives the keyboard back.
    if (capturing < 0) return;
    capturing = -1;
    if (engine::Input* in = engine::Input::get()) in->releaseKeys();
}

void KeyBindingPage::capture(int row) {
    const auto actions = KeyBindings::actions();
    if (row < 0 || static_cast<std::size_t>(row) >= actions.size()) return;
    capturing = row;
    m_captureFrame = engine::time().frameCount;
    // The key being chosen is the page's alone: nothing else (the pause panel under the
    // page, the focus ring, the car) may act on it.
    if (engine::Input* in = engine::Input::get()) in->claimKeys();
    // While a key is awaited the buttons take no key or press: Return or Escape is
    // the key being chosen (or the way out), not a press on the focused row.
    setButtonsInteractable(false);
    refresh();
}

void KeyBindingPage::cancelCapture() {
    if (capturing < 0) return;
    capturing = -1;
    if (engine::Input* in = engine::Input::get()) in->releaseKeys();
    setButtonsInteractable(true);
    refresh();
}

void KeyBindingPage::takeKey() {
    // The press that selected the row came in this frame: wait for the next.
    if (engine::time().frameCount == m_captureFrame) return;
    const engine::Input* in = engine::Input::get();
    if (!in) return;
    if (in->pointerWentDown()) {
        cancelCapture();
        return;
    }
    for (const std::string& key : in->keysWentDown()) {
        if (key == "Escape" || key == "GamepadB") {
            cancelCapture();
            return;
        }
        const int scancode = KeyBindings::scancodeOfName(key);
        if (scancode == 0) continue;  // a pad button: the page waits for a keyboard key
        engine::Engine& e = engine::Engine::current();
        const char* action = KeyBindings::actions()[static_cast<std::size_t>(capturing)].name;
        if (!KeyBindings::bind(e.settings(), action, scancode)) {
            engine::logWarning("keys", "the key '{}' cannot be bound", key);
            continue;
        }
        e.settingsChanged();
        cancelCapture();
        return;
    }
}

void KeyBindingPage::resetfunc() {
    cancelCapture();
    engine::Engine& e = engine::Engine::current();
    KeyBindings::reset(e.settings());
    e.settingsChanged();
}

void KeyBindingPage::backfunc() {
    if (m_closed) return;
    m_closed = true;
    cancelCapture();
    gameObject().setActive(false);
    engine::destroy(&gameObject());
    if (auto done = std::exchange(onClosed, nullptr)) done();
}

void KeyBindingPage::setButtonsInteractable(bool on) {
    for (auto& row : rows)
        if (auto* b = row.get()) b->interactable = on;
    for (auto* b : {reset.get(), back.get()})
        if (b) b->interactable = on;
}

void KeyBindingPage::refresh() {
    const engine::DesktopSettings& settings = engine::Engine::current().settings();
    m_shownRevision = settings.revision;
    const auto actions = KeyBindings::actions();
    const std::size_t n = std::min(actions.size(), keys.size());
    for (std::size_t i = 0; i < n; ++i) {
        auto* t = keys[i].get();
        if (!t) continue;
        const bool waiting = static_cast<int>(i) == capturing;
        t->text =
            waiting ? engine::tr("PRESS A KEY")
                    : shout(KeyBindings::label(KeyBindings::scancodeOf(settings, actions[i].name)));
        // The row waiting for its key lights its key's pill.
        if (engine::GameObject* pill = t->gameObject().parent())
            if (auto* image = pill->getComponent<engine::ui::Image>())
                image->color = waiting ? kWaitingPill : kPill;
        t->color = waiting ? palette::kWhite : palette::kGold;
    }
    if (auto* h = hint.get())
        h->text = capturing >= 0
                      ? fmt::format(fmt::runtime(engine::tr("Press a key for {} (Escape cancels)")),
                                    engine::tr(actions[static_cast<std::size_t>(capturing)].title))
                      : engine::tr(kIdleHint);
}

void KeyBindingPage::reflect(engine::Fields& f) {
    f.add("reset", reset).add("back", back).add("hint", hint).add("capturing", capturing);
}

engine::GameObject* openKeyBindingPage(engine::GameObject& canvas, std::function<void()> onClosed) {
    const engine::Template page = engine::loadTemplate("keybindings");
    if (!page) {
        engine::logError("keys", "no key-binding page template");
        return nullptr;
    }
    engine::GameObject* root = engine::instantiate(page, {0, 0, 0}, engine::kQuatIdentity, &canvas);
    if (!root) return nullptr;
    root->setActive(true);
    if (auto* p = root->getComponent<KeyBindingPage>()) p->onClosed = std::move(onClosed);
    return root;
}
