/*
 * Fills the Text on its own object with a prompt whose key names follow the current bindings.
 * show() records the input device and settings revision it used, and Update() calls it again only
 * when either differs.
 */
#include "game/menus/KeyPrompt.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/KeyBindings.h"
#include "engine/ui/Text.h"

std::string KeyPrompt::expand(const std::string& line) {
    const engine::DesktopSettings& settings = engine::Engine::current().settings();
    std::string out;
    std::size_t at = 0;
    while (at < line.size()) {
        const std::size_t open = line.find('{', at);
        // With no opening brace, close becomes npos as well, so one test ends the loop for both
        // plain text and an unclosed brace.
        const std::size_t close = open == std::string::npos ? open : line.find('}', open);
        if (close == std::string::npos) break;
        out += line.substr(at, open - at);
        const std::string action = line.substr(open + 1, close - open - 1);
        if (engine::KeyBindings::find(action))
            out += engine::KeyBindings::label(engine::KeyBindings::scancodeOf(settings, action));
        else
            out += line.substr(open, close - open + 1);
        at = close + 1;
    }
    // Appends what follows the last closed brace. For "Press {pause} to go on", at is 13 here and
    // " to go on" is added; an unclosed "{" stays as written.
    return out + line.substr(std::min(at, line.size()));
}

void KeyPrompt::Start() {
    show();
}

void KeyPrompt::Update() {
    const engine::Input* in = engine::Input::get();
    const bool pad = in && in->padUsedLast();
    if (pad != m_padShown || engine::Engine::current().settings().revision != m_revision) show();
}

void KeyPrompt::show() {
    const engine::Input* in = engine::Input::get();
    m_padShown = in && in->padUsedLast();
    m_revision = engine::Engine::current().settings().revision;
    if (auto* t = getComponent<engine::ui::Text>()) t->text = expand(m_padShown ? pad : keyboard);
}

void KeyPrompt::reflect(engine::Fields& f) {
    f.add("keyboard", keyboard).add("pad", pad);
}
