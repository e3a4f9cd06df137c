// The name input field: focus by click or key, typed text, editing keys, the
// character limit, end and cancel of editing, the caret, and typeInto for scripts.

#include "UiFixture.h"

namespace uitest {
namespace {

// Each test starts with one field covering x 100..700 and y 800..900 on its own canvas. The two
// vectors keep every reported string in order, so a test can catch a doubled or missing
// notification as well as a wrong text.
class InputFieldTest : public UiFixture {
protected:
    void SetUp() override {
        GameObject* canvas = makeCanvas();
        Image* background = makeImage(canvas, "inputfield", {100, 800}, {600, 100});
        background->sprite = "panel_rounded_small";
        GameObject* o = &background->gameObject();
        auto* text = makeRect(o, "Text", {10, 0}, {580, 100})->addComponent<Text>();
        text->color = {0, 0, 0, 1};
        auto* hint = makeRect(o, "Placeholder", {10, 0}, {580, 100})->addComponent<Text>();
        hint->text = "Enter name";
        // Added after both children exist. Nothing here assigns textComponent or placeholder, so
        // the field has to find them itself.
        field = o->addComponent<InputField>();
        field->onValueChanged.add([this](const std::string& s) { changes.push_back(s); });
        field->onEndEdit.add([this](const std::string& s) { ends.push_back(s); });
        frame();
    }
    Text* textComponent() { return field->textComponent.get(); }
    // The cast is unchecked and holds only because SetUp puts a Text on the Placeholder child.
    Text* placeholder() { return static_cast<Text*>(field->placeholder.get()); }
    // The whole string is fed before a single frame, so one call is expected to give at most one
    // change: "Max" is reported once, not letter by letter.
    void type(std::string_view s) {
        input->feedText(s);
        frame();
    }
    // Untextured quads in the draw list: the caret is the only one here.
    int caretQuads() {
        // A quad is two triangles, or six indices, so quads batched into one command are still
        // counted one by one.
        int n = 0;
        for (const auto& c : ui->drawList().commands)
            if (!c.texture) n += static_cast<int>(c.indexCount / 6);
        return n;
    }
    InputField* field = nullptr;
    std::vector<std::string> changes, ends;
    static constexpr Vec2 kOnField{400, 850}, kElsewhere{500, 200};
};

TEST_F(InputFieldTest, FindsItsTextAndPlaceholderChildren) {
    ASSERT_NE(textComponent(), nullptr);
    ASSERT_NE(placeholder(), nullptr);
    EXPECT_TRUE(placeholder()->enabled());
}

TEST_F(InputFieldTest, ClickToFocusThenTypedTextGoesIn) {
    // The frame inside type() uses this text up while nothing is focused. The later "Max" shows
    // that it was not kept for the edit to come.
    type("ignored");
    EXPECT_EQ(field->text(), "") << "not focused yet";
    tap(kOnField);
    ASSERT_TRUE(field->isFocused());
    type("Max");
    type("ï");
    EXPECT_EQ(field->text(), "Maxï");
    EXPECT_EQ(textComponent()->text, "Maxï");
    EXPECT_FALSE(placeholder()->enabled());
    EXPECT_EQ(changes, (std::vector<std::string>{"Max", "Maxï"}));

    key("Backspace");  // removes the whole two-byte character
    EXPECT_EQ(field->text(), "Max");
    // Two steps left put the caret between "M" and "a". The "e" goes in there and the caret moves
    // past it, so Delete then takes the "a" and leaves "Mex".
    key("Left");
    key("Left");
    type("e");
    EXPECT_EQ(field->text(), "Meax");
    key("Delete");
    EXPECT_EQ(field->text(), "Mex");
    EXPECT_TRUE(ends.empty());

    key("Return");
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ends, (std::vector<std::string>{"Mex"}));
    type("more");
    EXPECT_EQ(field->text(), "Mex");
}

TEST_F(InputFieldTest, PressingElsewhereEndsEditing) {
    tap(kOnField);
    type("Ann");
    // The press lands on bare canvas, so editing must end although no other control takes the
    // focus.
    tap(kElsewhere);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ends, (std::vector<std::string>{"Ann"}));
}

TEST_F(InputFieldTest, ReturnEndsWithTheTypedTextAndEscapeCancels) {
    field->setText("Old");
    changes.clear();
    tap(kOnField);
    // The expected "Older" relies on the tap leaving the caret at the end of "Old".
    type("er");
    key("Return");
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ends, (std::vector<std::string>{"Older"}));

    // This edit begins with "Older", so that is what Escape must bring back, not "Old". The text
    // goes through "Older!!" and "Older!" on the way.
    tap(kOnField);
    type("!!");
    key("Backspace");
    key("Escape");
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(field->text(), "Older") << "back to the text the edit began with";
    EXPECT_EQ(textComponent()->text, "Older");
    EXPECT_EQ(ends.size(), 1u) << "a cancelled edit does not end with its text";
    // Going back is itself reported as a change; otherwise the last entry would still be "Older!".
    EXPECT_EQ(changes.back(), "Older");
    // The pad: B cancels, A ends.
    tap(kOnField);
    type("s");
    key(UiSystem::kPadB);
    EXPECT_EQ(field->text(), "Older");
    tap(kOnField);
    type("s");
    key(UiSystem::kPadA);
    // The "s" dropped by B leaves no trace: the next edit starts from "Older" again, and only the
    // two completed edits are listed.
    EXPECT_EQ(ends, (std::vector<std::string>{"Older", "Olders"}));
}

// The key that starts an edit under the focus ring only starts it: it neither ends
// the edit in the same frame nor types itself.
TEST_F(InputFieldTest, TheKeyThatStartsAnEditOnlyStartsIt) {
    for (const char* start : {"Return", "Space", UiSystem::kPadA}) {
        SCOPED_TRACE(start);
        field->setText("");
        ends.clear();
        // From the second pass on the ring is already on the field, so Tab has to come round to
        // this only control again.
        key("Tab");
        ASSERT_EQ(ui->keyboardFocus(), field);
        // Press and release are fed by hand so that the space's text can arrive in the same frame
        // as its key press.
        input->key(start, true);
        if (std::string(start) == "Space") input->feedText(" ");  // as the window sends it
        frame();
        input->key(start, false);
        frame();
        ASSERT_TRUE(field->isFocused());
        EXPECT_EQ(field->text(), "");
        EXPECT_TRUE(ends.empty());
        type("Kim");
        key("Return");
        EXPECT_EQ(ends, (std::vector<std::string>{"Kim"}));
        EXPECT_EQ(ui->keyboardFocus(), field) << "the ring stays on the field";
    }
}

TEST_F(InputFieldTest, TheCharacterLimitCountsCharacters) {
    field->characterLimit = 5;
    tap(kOnField);
    // A limit counted in bytes would stop at "héll", since "é" takes two bytes in UTF-8.
    type("héllo wörld");
    EXPECT_EQ(field->text(), "héllo");
    type("!");
    EXPECT_EQ(field->text(), "héllo");
    EXPECT_EQ(changes.size(), 1u) << "a refused key press changes nothing";
    field->setText("abcdefgh");
    EXPECT_EQ(field->text(), "abcde");
    // Control characters typed along with text are dropped.
    field->setText("");
    // Two characters are well below the limit of 5, so only the filter can have removed the tab
    // and the newline.
    type("a\tb\n");
    EXPECT_EQ(field->text(), "ab");
}

TEST_F(InputFieldTest, ACaretBlinksAfterTheTextWhileFocused) {
    frame();
    EXPECT_EQ(caretQuads(), 0);
    tap(kOnField);
    type("Zed");
    int shown = 0, hidden = 0;
    for (int i = 0; i < 60; ++i) {
        frame();
        caretQuads() == 1 ? ++shown : ++hidden;
    }
    // The two counts add up to 60, so each must lie in 21..39. That leaves room for any phase of
    // the blink at the first frame.
    EXPECT_GT(shown, 20);
    EXPECT_GT(hidden, 20);
    // When shown it stands at the end of the text, right of the last glyph.
    while (caretQuads() == 0)
        frame();
    const auto& list = ui->drawList();
    // The caret is expected to be the last thing drawn, over the text.
    const auto& caretCommand = list.commands.back();
    ASSERT_EQ(caretCommand.texture, nullptr);
    const float caretX = list.vertices[list.indices[caretCommand.firstIndex]].position.x;
    float lastGlyphRight = 0;
    // Textured commands that do not use the sprite texture are taken as glyphs. The placeholder is
    // off by now, so the largest x is the right edge of the typed text.
    for (const auto& c : list.commands)
        if (c.texture && c.texture != &ui->sprites().texture())
            for (std::uint32_t i = c.firstIndex; i < c.firstIndex + c.indexCount; ++i)
                lastGlyphRight =
                    std::max(lastGlyphRight, list.vertices[list.indices[i]].position.x);
    EXPECT_NEAR(caretX, lastGlyphRight, 8.0f);
    key("Return");
    EXPECT_EQ(caretQuads(), 0);
}

TEST_F(InputFieldTest, ANonInteractableFieldDoesNotFocus) {
    field->interactable = false;
    tap(kOnField);
    EXPECT_FALSE(field->isFocused());
    EXPECT_FALSE(typeInto(field->gameObject(), "x"));
}

TEST_F(InputFieldTest, TypeIntoFocusesTypesAndEndsEditing) {
    field->characterLimit = 8;
    // "Driver Joe" has 10 characters and is cut to 8, yet the call still reports success.
    ASSERT_TRUE(typeInto(field->gameObject(), "Driver Joe"));
    EXPECT_EQ(field->text(), "Driver J");
    // The test runs no frame after the call, so the edit must be ended and reported by the time
    // typeInto returns.
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(changes, (std::vector<std::string>{"Driver J"}));
    EXPECT_EQ(ends, (std::vector<std::string>{"Driver J"}));
    EXPECT_EQ(textComponent()->text, "Driver J");

    // Two parents up from the text is the canvas. The field lies below it, so this shows that
    // typeInto does not search an object's descendants.
    EXPECT_FALSE(typeInto(*textComponent()->gameObject().parent()->parent(), "x"))
        << "the canvas has no field";
    field->gameObject().setActive(false);
    EXPECT_FALSE(typeInto(field->gameObject(), "x"));
}

}  // namespace
}  // namespace uitest
