// A machine without the SDL library (a library name that does not exist stands for
// it): one warning that names the library and why, silent sound, SDL's calls failing
// as SDL's own do, and the keys still named. Its own program: the library is opened
// (or not) once per process.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "AudioTestSupport.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/SdlLibrary.h"
#include "engine/input/KeyBindings.h"

namespace {

using engine::AudioBackend;
using engine::AudioSystem;

constexpr const char* kMissing = "libcrush-no-such-sdl.so.0";

TEST(WithoutSdlLibrary, SoundIsSilentKeysKeepTheirNamesAndTheReasonIsSaidOnce) {
    setenv("CRUSH_DERBY_SDL_LIBRARY", kMissing, 1);
    engine::Engine engine;
    engine::Log::takeCaptured();
    AudioSystem& audio = AudioSystem::install(engine, AudioBackend::Sdl);
    EXPECT_EQ(audio.backend(), AudioBackend::Null);
    const engine::VoiceId id = audio.play(audiotest::constantClip("a", 0.05));
    EXPECT_TRUE(audio.isPlaying(id));
    engine.runFrame(audiotest::kFrame);

    // What the window would try next fails the way SDL reports failure.
    EXPECT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER), -1);
    EXPECT_EQ(SDL_CreateWindow("x", 0, 0, 8, 8, SDL_WINDOW_OPENGL), nullptr);
    EXPECT_NE(std::string(SDL_GetError()).find(kMissing), std::string::npos) << SDL_GetError();
    EXPECT_FALSE(engine::SdlLibrary::isOpen());

    const std::vector<std::string> lines = engine::Log::takeCaptured();
    const auto said = std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find(std::string("cannot load the SDL library ") + kMissing) !=
               std::string::npos;
    });
    EXPECT_EQ(said, 1);
    EXPECT_TRUE(audiotest::logged(lines, "falling back to silent audio"));

    engine::DesktopSettings settings;
    EXPECT_EQ(engine::KeyBindings::keysOf(settings, "steer_up"),
              (std::vector<std::string>{"W", "Up"}));
    EXPECT_EQ(engine::KeyBindings::keysOf(settings, "pause"),
              (std::vector<std::string>{"P", "Pause", "GamepadStart"}));
    EXPECT_EQ(engine::KeyBindings::label(SDL_SCANCODE_GRAVE), "`");
    // A key only SDL can name has no name: it cannot be bound, and nothing breaks.
    EXPECT_EQ(engine::KeyBindings::keyName(SDL_SCANCODE_KP_7), "");
    EXPECT_FALSE(engine::KeyBindings::bind(settings, "pause", SDL_SCANCODE_KP_7));
}

}  // namespace
