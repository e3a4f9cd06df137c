// The key-binding page over the menu: choosing a key by mouse, keyboard and pad, the
// swap with the action that had it, cancelling, resetting and leaving.

#include <map>
#include <string>

#include "engine/input/KeyBindings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/SceneNames.h"
#include "game/menus/KeyBindingPage.h"
#include "tests/game/menus/MenuFixture.h"

using engine::KeyBindings;

namespace {

class KeyBindingPageTest : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        load(names::kMenuScene);
        root = openKeyBindingPage(*find("Canvas"), [this] { ++closed; });
        ASSERT_NE(root, nullptr);
        frames(1);
        page = root->getComponent<KeyBindingPage>();
        ASSERT_NE(page, nullptr);
    }
    engine::GameObject* row(const char* action) {
        return root->findChild(std::string("card/key_") + action);
    }
    std::string shownKey(const char* action) {
        return row(action)->findChild("keypill/key")->getComponent<engine::ui::Text>()->text;
    }
    int bound(const char* action) { return KeyBindings::scancodeOf(eng->settings(), action); }
    int code(const char* key) { return KeyBindings::scancodeOfName(key); }

    engine::GameObject* root = nullptr;
    KeyBindingPage* page = nullptr;
    int closed = 0;
};

TEST_F(KeyBindingPageTest, AClickedRowTakesTheNextKeyAndSwapsWithTheActionThatHadIt) {
    EXPECT_EQ(shownKey("steer_up"), "W");
    EXPECT_EQ(shownKey("confirm"), "RETURN");
    const auto revision = eng->settings().revision;

    ASSERT_TRUE(click(row("steer_up")));
    EXPECT_EQ(page->capturing, 0);
    EXPECT_EQ(shownKey("steer_up"), "PRESS A KEY");
    key("I");
    EXPECT_EQ(page->capturing, -1);
    EXPECT_EQ(bound("steer_up"), code("I"));
    EXPECT_EQ(shownKey("steer_up"), "I");
    EXPECT_GT(eng->settings().revision, revision) << "a change tells the settings' readers";

    // D is steer_right's: the two trade keys.
    ASSERT_TRUE(click(row("steer_up")));
    key("D");
    EXPECT_EQ(bound("steer_up"), code("D"));
    EXPECT_EQ(bound("steer_right"), code("I"));
    EXPECT_EQ(shownKey("steer_right"), "I");
}

TEST_F(KeyBindingPageTest, EscapeAPadButtonOrAClickLeaveTheBindingAsItWas) {
    for (const char* way : {"Escape", "GamepadB", "click"}) {
        SCOPED_TRACE(way);
        ASSERT_TRUE(click(row("pause")));
        ASSERT_EQ(page->capturing, 4);
        if (std::string(way) == "click") {
            ASSERT_TRUE(click(root->findChild("card/hint")));
        } else {
            key(way);
        }
        EXPECT_EQ(page->capturing, -1);
        EXPECT_EQ(bound("pause"), code("P"));
        EXPECT_EQ(shownKey("pause"), "P");
        EXPECT_TRUE(root->activeInHierarchy()) << "cancelling a key does not leave the page";
        EXPECT_EQ(closed, 0);
    }
    // A pad button is no key for the keyboard: the page waits on.
    ASSERT_TRUE(click(row("pause")));
    key("GamepadA");
    EXPECT_EQ(page->capturing, 4);
    key("Escape");
}

TEST_F(KeyBindingPageTest, TheKeyboardOrThePadAloneWorkThePageThroughTheFocusRing) {
    auto* ui = engine::ui::UiSystem::get();
    ASSERT_NE(ui, nullptr);
    // Down places the ring, Up walks it to the first row; Return selects it and the
    // same Return does not bind itself.
    for (int i = 0; i < 12; ++i)
        key("Up");
    ASSERT_EQ(ui->keyboardFocus(), row("steer_up")->getComponent<engine::ui::Button>());
    key("Return");
    ASSERT_EQ(page->capturing, 0);
    key("Return");
    EXPECT_EQ(bound("steer_up"), code("Return"));
    EXPECT_EQ(bound("confirm"), code("W")) << "confirm took W in the swap";
    // W now presses the focused row; Escape then backs out of the capture.
    key("W");
    EXPECT_EQ(page->capturing, 0);
    key("Escape");
    EXPECT_EQ(page->capturing, -1);
    EXPECT_EQ(ui->keyboardFocus(), row("steer_up")->getComponent<engine::ui::Button>())
        << "the ring stays on the row";
    // The pad walks the same ring: down a row, A waits for a key, B gives up.
    key("GamepadDown");
    key("GamepadA");
    EXPECT_EQ(page->capturing, 1);
    key("GamepadB");
    EXPECT_EQ(page->capturing, -1);
    EXPECT_EQ(closed, 0);
}

TEST_F(KeyBindingPageTest, ResetPutsEveryKeyBackAndBackClosesThePageOnce) {
    ASSERT_TRUE(click(row("steer_left")));
    key("J");
    ASSERT_EQ(bound("steer_left"), code("J"));
    ASSERT_TRUE(click(root->findChild("card/reset")));
    EXPECT_TRUE(eng->settings().keyBindings.empty());
    EXPECT_EQ(shownKey("steer_left"), "A");

    // BACK (the page's cancel button, so Escape too) closes it once; the button is
    // found by its own name, not taken for the row of the "back" action.
    ASSERT_TRUE(click(root->findChild("card/back")));
    key("Escape");
    EXPECT_EQ(closed, 1);
    frames(1);
    EXPECT_EQ(find("Canvas/keybindings"), nullptr) << "the page removes itself";
}

}  // namespace

namespace {

// The how-to-play line names the steering keys the player has now, and the pad's
// stick once the pad was used last.
TEST_F(MenuFixture, TheHowToPlayLineFollowsTheKeysAndTheDeviceInUse) {
    load(names::kMenuScene);
    ASSERT_TRUE(click(find("Canvas/helpbutton")));
    const auto* line = find("Canvas/howtoplayview/card/steer")->getComponent<engine::ui::Text>();
    ASSERT_NE(line, nullptr);
    frames(1);
    EXPECT_EQ(line->text, "Steer: drag, arrow keys / WASD or the stick");

    ASSERT_TRUE(KeyBindings::bind(eng->settings(), "steer_up", KeyBindings::scancodeOfName("I")));
    eng->settingsChanged();
    frames(1);
    EXPECT_EQ(line->text, "Steer: drag, arrow keys / IASD or the stick");

    engine::Input::get()->setGamepadStick({0.0f, 0.9f});
    frames(1);
    EXPECT_EQ(line->text, "Steer: the left stick, or drag");
    engine::Input::get()->setGamepadStick({0.0f, 0.0f});
    frames(1);
    EXPECT_EQ(line->text, "Steer: the left stick, or drag") << "a stick let go stays the last used";
    key("Left");
    EXPECT_EQ(line->text, "Steer: drag, arrow keys / IASD or the stick");
}

}  // namespace
