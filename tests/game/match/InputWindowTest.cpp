// The keyboard and the gamepads through a real (virtual) window: on a French layout
// the key in W's place (it types "z") steers the car up and is labelled "Z"; the
// game's impacts rumble the pad in use, the last one used, and another takes over
// when it is unplugged (SDL's virtual pads stand in for real ones); gamepad mappings
// come from the player's file and from SDL_GAMECONTROLLERCONFIG. Run under xvfb-run
// by ctest (label "windowed"), each run on an X server of its own, so the layout
// switch touches no other test; skipped without a display or without setxkbmap.

#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/KeyBindings.h"
#include "engine/render/GameWindow.h"
#include "engine/sdk/Haptics.h"
#include "engine/setup/Subsystems.h"
#include "game/GameContent.h"
#include "game/SceneNames.h"
#include "game/progress/Playerinfo.h"
#include "tests/game/FreshGame.h"
#include "tests/support/DataDir.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* kTitle = "crush input window test";

// The tests' windows come and go; SDL's video subsystem (and so its connection to the
// X server) stays up from the first to the last test. An X server left with no client
// resets itself, and a window opened while it does finds no display.
class KeepDisplay : public ::testing::Environment {
public:
    void SetUp() override { m_up = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0; }
    void TearDown() override {
        if (m_up) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

private:
    bool m_up = false;
};
const auto* const kKeepDisplay = ::testing::AddGlobalTestEnvironment(new KeepDisplay);

class InputWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = testsupport::freshDataDir("crush-input-window");
        testsupport::freshRecord();
        registerGameContent();
        eng = std::make_unique<engine::Engine>(engine::Engine::Options{.deterministic = false});
        engine::installWindowed(*eng);
    }
    void TearDown() override {
        window.reset();
        eng.reset();
        std::filesystem::remove_all(dir);
    }
    bool open(engine::GameWindow::Options options = {}) {
        options.title = kTitle;
        options.width = 180;
        options.height = 320;
        options.fpsCap = 0;
        std::string error;
        window = engine::GameWindow::open(*eng, options, error);
        if (!window) ADD_FAILURE() << "no window: " << error;
        return window != nullptr;
    }
    // Frames until `done` holds; false after `seconds` of real time.
    bool until(const std::function<bool()>& done, double seconds) {
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (Clock::now() > end) return false;
            if (!window->step(1.0f / 60.0f)) return false;
        }
        return true;
    }
    std::filesystem::path dir;
    std::unique_ptr<engine::Engine> eng;
    std::unique_ptr<engine::GameWindow> window;
};

bool run(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

TEST_F(InputWindowTest, OnAFrenchLayoutTheKeyInWsPlaceSteersUpAndReadsZ) {
    if (!std::getenv("DISPLAY") || !run("command -v setxkbmap && command -v xdotool"))
        GTEST_SKIP() << "needs an X display, setxkbmap and xdotool";
    // With the window open: an X server with no client left resets its keyboard map
    // to its own default. SDL hears of the change and reads the new map.
    ASSERT_TRUE(open());
    ASSERT_TRUE(run("setxkbmap -layout fr"));
    ASSERT_TRUE(until([] { return engine::KeyBindings::label(SDL_SCANCODE_W) == "Z"; }, 5.0));
    EXPECT_EQ(engine::KeyBindings::label(SDL_SCANCODE_A), "Q");
    ASSERT_TRUE(eng->loadSceneNow(names::kMatchScene));
    ASSERT_TRUE(until([] { return engine::find("player") != nullptr; }, 10.0));
    engine::GameObject* car = engine::find("player");
    car->transform().setPosition({0, 0, 0});
    car->transform().setRotation(engine::kQuatIdentity);

    // The real path: XTEST types "z" (keycode 25 on this layout, W's place), the X
    // server hands it to the focused window, SDL reports scancode W.
    ASSERT_TRUE(
        run(std::string("xdotool search --sync --name '") + kTitle + "' windowfocus --sync"));
    ASSERT_TRUE(run("xdotool keydown z"));
    engine::Input* input = engine::Input::get();
    const bool held = until([&] { return input->keyHeld("W"); }, 10.0);
    const auto start = Clock::now();
    until([&] { return Clock::now() - start > std::chrono::milliseconds(1200); }, 5.0);
    const bool steering = input->actionHeld("steer_up");
    const bool labelKeyHeld = input->keyHeld("Z");
    run("xdotool keyup z");
    ASSERT_TRUE(held) << "the key in W's place never reached the game as W";
    EXPECT_TRUE(steering);
    EXPECT_FALSE(labelKeyHeld) << "keys go by place, not by label";
    EXPECT_GT(car->transform().position().z, 3.0f) << "the car drove up the screen";
    run("setxkbmap -layout us");
}

// One of SDL's virtual pads, with motors that write down what they were told.
struct FakePad {
    explicit FakePad(std::string n) : name(std::move(n)) {}
    std::string name;
    std::vector<std::pair<Uint16, Uint16>> rumbles;
    int deviceIndex = -1;
    SDL_JoystickID id = -1;

    static int rumble(void* self, Uint16 low, Uint16 high) {
        static_cast<FakePad*>(self)->rumbles.emplace_back(low, high);
        return 0;
    }
    bool attach() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = name.c_str();
        desc.userdata = this;
        desc.Rumble = &FakePad::rumble;
        deviceIndex = SDL_JoystickAttachVirtualEx(&desc);
        if (deviceIndex < 0) return false;
        id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
        return true;
    }
    SDL_Joystick* joystick() const { return SDL_JoystickFromInstanceID(id); }
};

TEST_F(InputWindowTest, ImpactsRumbleThePadInUseAndAnotherTakesOverWhenItIsUnplugged) {
    ASSERT_TRUE(open());
    FakePad first("first pad"), second("second pad");
    ASSERT_TRUE(first.attach()) << SDL_GetError();
    ASSERT_TRUE(second.attach()) << SDL_GetError();
    ASSERT_TRUE(until([&] { return window->gamepadCount() == 2; }, 5.0));
    EXPECT_EQ(window->gamepadInUse(), first.id) << "the first connected until another is used";
    engine::Haptics::setRumbleDevice(window->rumble());

    const engine::Haptics::Rumble medium = engine::Haptics::rumbleOf(engine::HapticImpact::Medium);
    engine::Haptics::impact(engine::HapticImpact::Medium);
    ASSERT_EQ(first.rumbles.size(), 1u);
    EXPECT_EQ(first.rumbles[0].first, static_cast<Uint16>(medium.low * 65535.0f));
    EXPECT_EQ(first.rumbles[0].second, static_cast<Uint16>(medium.high * 65535.0f));
    EXPECT_TRUE(second.rumbles.empty());

    // A press on the second pad makes it the pad in use; its button reaches the game.
    SDL_JoystickSetVirtualButton(second.joystick(), SDL_CONTROLLER_BUTTON_A, 1);
    ASSERT_TRUE(until([&] { return engine::Input::get()->keyHeld("GamepadA"); }, 5.0));
    EXPECT_EQ(window->gamepadInUse(), second.id);
    EXPECT_TRUE(engine::Input::get()->padUsedLast());
    engine::Haptics::impact(engine::HapticImpact::Light);
    ASSERT_EQ(second.rumbles.size(), 1u);
    EXPECT_EQ(second.rumbles[0].first, 0) << "a light impact leaves the heavy motor still";

    // Unplugged: the first pad takes over, stick and rumble.
    ASSERT_EQ(SDL_JoystickDetachVirtual(second.deviceIndex), 0) << SDL_GetError();
    ASSERT_TRUE(until([&] { return window->gamepadCount() == 1; }, 5.0));
    EXPECT_EQ(window->gamepadInUse(), first.id);
    const std::size_t before = first.rumbles.size();
    engine::Haptics::impact(engine::HapticImpact::Light);
    EXPECT_GT(first.rumbles.size(), before);
    EXPECT_EQ(second.rumbles.size(), 1u);
    SDL_JoystickDetachVirtual(SDL_JoystickGetDeviceInstanceID(0) == first.id ? 0 : 1);
}

TEST_F(InputWindowTest, GamepadMappingsComeFromThePlayersFileAndTheEnvironment) {
    const std::string fromFile = "03000000de7b00000100000000000000";
    const std::string fromEnv = "03000000de7b00000200000000000000";
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / "gamecontrollerdb.txt";
    std::ofstream(file) << "# the player's own pads\n"
                        << fromFile
                        << ",Derby File Pad,a:b0,b:b1,leftx:a0,lefty:a1,platform:Linux,\n";
    const std::string envLine = fromEnv + ",Derby Env Pad,a:b0,b:b1,leftx:a0,lefty:a1,";
    ASSERT_EQ(setenv("SDL_GAMECONTROLLERCONFIG", envLine.c_str(), 1), 0);
    engine::GameWindow::Options options;
    options.controllerMappings = file.string();
    const bool opened = open(options);
    unsetenv("SDL_GAMECONTROLLERCONFIG");
    ASSERT_TRUE(opened);
    for (const auto& [guid, name] :
         {std::pair{fromFile, "Derby File Pad"}, std::pair{fromEnv, "Derby Env Pad"}}) {
        char* mapping =
            SDL_GameControllerMappingForGUID(SDL_JoystickGetGUIDFromString(guid.c_str()));
        ASSERT_NE(mapping, nullptr) << name;
        EXPECT_NE(std::string(mapping).find(name), std::string::npos) << mapping;
        SDL_free(mapping);
    }
}

}  // namespace
