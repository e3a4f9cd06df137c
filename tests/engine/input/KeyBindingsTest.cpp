// Actions on keys by place: the defaults, rebinding with its swap, the fixed extra
// keys that give way to a binding, refusals, and actions read through Input.

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/KeyBindings.h"

namespace {

using engine::DesktopSettings;
using engine::KeyBindings;

int code(const char* key) {
    return KeyBindings::scancodeOfName(key);
}

TEST(KeyBindingsTest, DefaultsAreTodaysKeysWithTheArrowsAndPadButtonsBesideThem) {
    const DesktopSettings settings;
    struct Case {
        const char* action;
        std::vector<std::string> keys;
    };
    for (const Case& c :
         {Case{"steer_up", {"W", "Up"}}, Case{"steer_left", {"A", "Left"}},
          Case{"pause", {"P", "Pause", "GamepadStart"}},
          Case{"confirm", {"Return", "Space", "GamepadA"}}, Case{"back", {"Escape", "GamepadB"}},
          Case{"console", {"`", "GamepadBack"}}, Case{"no_such_action", {}}})
        EXPECT_EQ(KeyBindings::keysOf(settings, c.action), c.keys) << c.action;
    // Headless there is no keyboard layout: labels are the US keyboard's.
    EXPECT_EQ(KeyBindings::label(code("W")), "W");
    EXPECT_EQ(KeyBindings::keyName(code("Keypad Enter")), "Return");
}

TEST(KeyBindingsTest, BindingSwapsWithTheActionThatHadTheKeyAndTakesItsExtraKey) {
    DesktopSettings settings;
    ASSERT_TRUE(KeyBindings::bind(settings, "steer_up", code("D")));
    EXPECT_EQ(KeyBindings::scancodeOf(settings, "steer_up"), code("D"));
    EXPECT_EQ(KeyBindings::scancodeOf(settings, "steer_right"), code("W"));

    // The Left arrow bound to steer_up: steer_left keeps A only.
    ASSERT_TRUE(KeyBindings::bind(settings, "steer_up", code("Left")));
    EXPECT_EQ(KeyBindings::keysOf(settings, "steer_up"), (std::vector<std::string>{"Left", "Up"}));
    EXPECT_EQ(KeyBindings::keysOf(settings, "steer_left"), std::vector<std::string>{"A"});
    // Binding an action to its own key changes nothing.
    ASSERT_TRUE(KeyBindings::bind(settings, "steer_left", code("A")));
    EXPECT_EQ(KeyBindings::scancodeOf(settings, "steer_left"), code("A"));

    KeyBindings::reset(settings);
    EXPECT_EQ(KeyBindings::scancodeOf(settings, "steer_up"), code("W"));
    EXPECT_EQ(KeyBindings::scancodeOf(settings, "steer_right"), code("D"));
}

TEST(KeyBindingsTest, BadBindingsAreRefusedOrFallBackToTheDefault) {
    DesktopSettings settings;
    EXPECT_FALSE(KeyBindings::bind(settings, "fly", code("F")));
    EXPECT_FALSE(KeyBindings::bind(settings, "steer_up", 0));
    EXPECT_FALSE(KeyBindings::bind(settings, "steer_up", 100000));
    EXPECT_FALSE(KeyBindings::bind(settings, "steer_up", code("GamepadA"))) << "no keyboard key";
    EXPECT_TRUE(settings.keyBindings.empty());
    // A damaged stored binding (out of range) reads as the default key.
    settings.keyBindings["steer_up"] = -7;
    EXPECT_EQ(KeyBindings::scancodeOf(settings, "steer_up"), code("W"));
}

TEST(KeyBindingsTest, InputReadsActionsThroughTheCurrentBindings) {
    engine::Engine e;
    engine::Input& input = engine::Input::install(e);
    ASSERT_TRUE(KeyBindings::bind(e.settings(), "pause", code("K")));
    e.settingsChanged();
    input.key("Space", true);
    input.key("K", true);
    e.runFrame(1.0f / 60.0f);
    EXPECT_TRUE(input.actionWentDown("pause"));
    EXPECT_TRUE(input.actionHeld("confirm"));
    EXPECT_FALSE(input.actionHeld("steer_up"));
    EXPECT_EQ(input.keysWentDown(), (std::vector<std::string>{"Space", "K"}));
    EXPECT_FALSE(input.padUsedLast());
    input.key("GamepadA", true);
    e.runFrame(1.0f / 60.0f);
    EXPECT_FALSE(input.actionWentDown("pause")) << "went down a frame ago";
    EXPECT_TRUE(input.padUsedLast());
    input.setBlocked(true);
    EXPECT_FALSE(input.actionHeld("confirm")) << "a full-screen ad owns the keys";
    EXPECT_TRUE(input.keysWentDown().empty());
}

// The keys the game names itself (so that a headless run need not load SDL) have
// SDL's names, since a window's key presses are named by SDL; every name leads back.
TEST(KeyBindingsTest, EveryKeyHasSdlsNameAndItsNameLeadsBackToIt) {
    for (int scancode = 1; scancode < SDL_NUM_SCANCODES; ++scancode) {
        if (scancode == SDL_SCANCODE_KP_ENTER) continue;
        const std::string sdlName = SDL_GetScancodeName(static_cast<SDL_Scancode>(scancode));
        EXPECT_EQ(KeyBindings::keyName(scancode), sdlName) << scancode;
        if (!sdlName.empty() && SDL_GetScancodeFromName(sdlName.c_str()) == scancode) {
            EXPECT_EQ(code(sdlName.c_str()), scancode) << sdlName;
        }
    }
}

}  // namespace
