/*
 * Holds a line of UTF-8 text with a byte caret and passes each edit on to the text component, the
 * placeholder and the listeners. Focus itself lives in UiSystem: the field asks it for changes and
 * compares its focused pointer with itself. Editing methods update m_text and m_caret first and
 * then call changed(), so the graphics are current before a listener runs. The caret moves by
 * whole characters or to the end, which keeps it off the middle of a UTF-8 sequence.
 */
#include "engine/ui/InputField.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Utf8.h"

namespace engine::ui {
namespace {

// The first `limit` characters of `s` (all of it when limit <= 0).
std::string cutToLimit(std::string s, int limit) {
    if (limit <= 0) return s;
    // Steps by character but cuts by byte: with limit 2, "aéb" (4 bytes) stops at i = 3 and keeps
    // "aé".
    std::size_t i = 0;
    for (int n = 0; n < limit && i < s.size(); ++n)
        utf8::next(s, i);
    s.resize(i);
    return s;
}

}  // namespace

void InputField::Awake() {
    // A reference that is already set is kept; the named child is only the default.
    if (!textComponent)
        if (GameObject* o = gameObject().findChild("Text")) textComponent = o->getComponent<Text>();
    if (!placeholder)
        if (GameObject* o = gameObject().findChild("Placeholder"))
            placeholder = o->getComponent<Graphic>();
    // reflect lists the text before characterLimit, so the text may have been set under another
    // limit. This cut raises no onValueChanged.
    m_text = cutToLimit(std::move(m_text), characterLimit);
    m_caret = m_text.size();
    refreshGraphics();
}

void InputField::OnDisable() {
    // A field that disappears stops editing quietly: its listeners may be going too.
    if (UiSystem* ui = UiSystem::get(); ui && ui->focusedField() == this)
        ui->setFocus(nullptr, false);
}

void InputField::setText(std::string text) {
    text = cutToLimit(std::move(text), characterLimit);
    // Setting the same text leaves the caret where it is and raises nothing.
    if (text == m_text) return;
    m_text = std::move(text);
    m_caret = m_text.size();
    changed();
}

bool InputField::isFocused() const {
    UiSystem* ui = UiSystem::get();
    return ui && ui->focusedField() == this;
}

void InputField::activate() {
    UiSystem* ui = UiSystem::get();
    if (!ui || !interactable || !isActiveAndEnabled()) return;
    m_caret = m_text.size();
    // Activating a focused field again must not overwrite the text that cancel() goes back to.
    if (!isFocused()) m_textBeforeEdit = m_text;
    ui->setFocus(this, true);
}

void InputField::deactivate() {
    UiSystem* ui = UiSystem::get();
    if (ui && ui->focusedField() == this) ui->setFocus(nullptr, true);
}

void InputField::cancel() {
    UiSystem* ui = UiSystem::get();
    if (!ui || ui->focusedField() != this) return;
    // Focus goes first, without onEndEdit; restoring the text then raises onValueChanged if the
    // player had changed it.
    ui->setFocus(nullptr, false);
    setText(m_textBeforeEdit);
}

void InputField::insertTyped(std::string_view utf8Text) {
    std::string clean = utf8::filtered(utf8Text, utf8::isControl);
    if (clean.empty()) return;
    if (characterLimit > 0) {
        // With a limit of 10 and 8 characters present, room is 2, so the first 2 typed characters
        // go in and the rest are dropped.
        const int room = characterLimit - static_cast<int>(utf8::count(m_text));
        if (room <= 0) return;
        clean = cutToLimit(std::move(clean), room);
    }
    m_text.insert(m_caret, clean);
    m_caret += clean.size();
    changed();
}

void InputField::backspace() {
    if (m_caret == 0) return;
    const std::size_t from = utf8::previous(m_text, m_caret);
    m_text.erase(from, m_caret - from);
    m_caret = from;
    changed();
}

void InputField::deleteForward() {
    if (m_caret >= m_text.size()) return;
    std::size_t to = m_caret;
    utf8::next(m_text, to);
    m_text.erase(m_caret, to - m_caret);
    changed();
}

void InputField::moveCaret(int characters) {
    for (; characters < 0 && m_caret > 0; ++characters)
        m_caret = utf8::previous(m_text, m_caret);
    for (; characters > 0 && m_caret < m_text.size(); --characters)
        utf8::next(m_text, m_caret);
}

void InputField::changed() {
    refreshGraphics();
    onValueChanged.raise(m_text);
}

void InputField::refreshGraphics() {
    if (Text* t = textComponent.get()) t->text = m_text;
    if (Graphic* p = placeholder.get()) p->setEnabled(m_text.empty());
}

void InputField::reflect(Fields& f) {
    f.addProperty(
        "text", "string", [this] { return Json(m_text); },
        [this](const Json& j) {
            // A value that is not a string is refused and the text stays as it was.
            if (!j.is_string()) return false;
            setText(j.get<std::string>());
            return true;
        });
    f.add("characterLimit", characterLimit);
    f.add("interactable", interactable);
    f.add("textComponent", textComponent);
    f.add("placeholder", placeholder);
    f.add("caretColor", caretColor);
    f.addReadOnly("focused", "bool", [this] { return Json(isFocused()); });
}

}  // namespace engine::ui
