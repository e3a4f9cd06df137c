#pragma once
// A one-line text entry. Clicking it (or Return on it under the focus ring) focuses
// it; while focused it takes the text typed each frame (Input::takeText), Backspace
// and Delete remove a character, Left and Right move the caret, and Return (the pad's
// A, or a press anywhere else) ends editing, which raises onEndEdit with the text.
// Escape (the pad's B) cancels: the text goes back to what it was when editing began
// and onEndEdit is not raised. Every change raises onValueChanged.
//
// It shows its text through textComponent and shows placeholder only while the text
// is empty; by default they are the children named "Text" and "Placeholder". A
// blinking caret is drawn after the text while focused. characterLimit counts
// characters, not bytes (0: no limit).

#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"

namespace engine::ui {

class InputField : public UiBehaviour {
public:
    UiKind uiKind() const override { return UiKind::InputField; }

    Event<std::string> onValueChanged;
    Event<std::string> onEndEdit;
    int characterLimit = 0;
    bool interactable = true;
    Handle<Text> textComponent;
    Handle<Graphic> placeholder;
    Vec4 caretColor{0.0f};  // zero alpha: the text's own colour
    float caretWidth = 4.0f;

    const std::string& text() const { return m_text; }
    // Replaces the text (cut to the limit); raises onValueChanged when it changed.
    void setText(std::string text);

    bool isFocused() const;
    // Focuses the field (ending editing in any other), caret at the end.
    void activate();
    // Ends editing; raises onEndEdit when the field was focused.
    void deactivate();
    // Ends editing without onEndEdit, the text as it was when editing began.
    void cancel();

    // ---- editing, as typed by the player (the UI calls these while focused) ----------
    // Inserts typed UTF-8 at the caret, up to the limit: control characters (C1 ones
    // included) dropped, each bad sequence one U+FFFD.
    void insertTyped(std::string_view utf8);
    void backspace();
    void deleteForward();
    void moveCaret(int characters);
    std::size_t caretByte() const { return m_caret; }

    // Copies the text to the text component and shows or hides the placeholder.
    void refreshGraphics();

    void Awake() override;
    void OnDisable() override;
    void reflect(Fields& f) override;

private:
    void changed();

    std::string m_text;
    std::string m_textBeforeEdit;  // what cancel() puts back
    std::size_t m_caret = 0;       // byte index
};

}  // namespace engine::ui
