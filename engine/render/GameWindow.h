#pragma once
// The game's window: an SDL window with an OpenGL 3.3 core context (multisampled when
// asked and the driver gives it), the real input devices fed into engine::Input, the
// renderer's GL backend, and the immediate-mode GUI with the developer inspector (F1)
// and the frame profile overlay (F3).
//
// One frame, as step() runs it: poll window events into Input -> the game's steps
// (engine.runFrame(1/60) as often as the frame's time makes whole steps, StepClock.h)
// -> 3D scene (blended between the last two steps) -> UI overlay -> GUI
// (engine.runGui() and the inspector) -> swap. The frame's profile is the sum of its
// steps, completed with the window's parts: the event poll counts as input, then the
// GUI pass, the render submit and the present.
//
// Gamepads: every connected one is opened; the last one used is the one in use (see
// gamepadInUse()).
//
// Keys: F11 or Alt+Enter toggle fullscreen (a change of the fullscreen setting), F1 the
// inspector, F3 the frame profile. Being minimised puts the app in the background
// (Engine::setApplicationPaused), and so does losing focus while the pauseOnFocusLoss
// setting is on; coming back brings it back. A change of the desktop settings'
// fullscreen, vsync or fps cap takes effect on the next frame; the anti-aliasing is
// chosen when the window opens. A minimised or hidden window draws nothing and waits on its events
// (a tenth of a second at most) instead of spinning: the frames go on, a few a second.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/RumbleDevice.h"

namespace engine {

class Renderer;
class StepClock;

class GameWindow {
public:
    static constexpr int kDisplayRate = -1;
    // The auto render scale on a software renderer with few processors, in percent of
    // each side. Full resolution: on Mesa's llvmpipe the stretch over the window (one
    // filtered read a window pixel) costs about what drawing the scene at 75 % saves
    // (measured 8 % slower at 1080 x 1920 on two processors; 50 % gains 17 % there but
    // visibly softens the scene). The player may still choose 50 or 75.
    static constexpr int kSoftwareRenderScale = 100;
    struct Options {
        std::string title;  // the app names its window
        int width = 540;    // window points; portrait by default
        int height = 960;
        // Where it opens: the place the player left it at (brought onto a display
        // that exists, see WindowPlacement.h); else, with fitDisplay, width x height
        // scaled down to the display's usable area when too large; else centred as
        // asked.
        std::optional<WindowPlace> remembered;
        bool fitDisplay = false;
        bool fullscreen = false;
        bool vsync = true;
        // Frames a second at most. kDisplayRate: none while vsync paces the frames,
        // the display's refresh rate (60 when unknown) where it does not; 0: none.
        int fpsCap = kDisplayRate;
        // Anti-aliasing samples (0, 2 or 4); -1 picks: 4 on a graphics card, none on a
        // software renderer, where every sample is paid for by the CPU.
        int msaa = -1;
        // The 3D scene's resolution in percent of each side (10 to 100); -1 picks:
        // kSoftwareRenderScale on a software renderer with fewer than four processors
        // (where its pixel fill is the frame), else 100. Below
        // 100 the scene is drawn offscreen and stretched over the window, with the same
        // anti-aliasing; the UI overlay and the GUI stay at full resolution. Follows
        // the desktop settings' renderScale when that changes.
        int renderScale = -1;
        bool showProfile = false;    // the F3 overlay from the first frame
        bool showDebugDraw = false;  // the F2 debug view from the first frame
        // The picture the desktop shows for the window: `iconSize` pixels square,
        // straight-alpha RGBA rows from the top. None when empty (setIcon() may give it
        // later).
        int iconSize = 0;
        std::vector<std::uint8_t> iconRgba;
        // The names a desktop matches the window to its menu entry by: the X11 class
        // (the entry's StartupWMClass) and the Wayland app id (the entry's file name).
        // Empty: SDL's default, the executable's name. The environment's
        // SDL_VIDEO_X11_WMCLASS / SDL_VIDEO_WAYLAND_WMCLASS win over both.
        std::string windowClass;
        std::string appId;
        // A gamepad mapping file (SDL's gamecontrollerdb.txt format) read at start-up
        // when it exists, on top of SDL's own list and SDL_GAMECONTROLLERCONFIG.
        std::string controllerMappings;
    };

    // Opens the window on `engine` (adding a renderer if it has none). Nothing, with
    // the reason in `error`, when there is no display or no usable GL context.
    static std::unique_ptr<GameWindow> open(Engine& engine, const Options& options,
                                            std::string& error);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // Runs one whole displayed frame of `dt` seconds: the game steps it makes up, then
    // the picture. A `dt` of exactly 1/60 s is one step. False once the window has
    // been closed.
    bool step(float dt);
    // The clock that turns displayed frames into steps (its speed, single steps).
    StepClock& clock();
    // Called before each of the game's steps (a replay feeds its input here); false
    // runs no more steps this frame.
    void setStepHook(std::function<bool()> hook);
    // Sees each key pressed in the window (by Input's name: "F9", "Space", ".") before
    // the game does; returning true keeps the key from the game.
    void setKeyHook(std::function<bool(std::string_view key)> hook);
    // Whether the pointer, keys, pad and focus reach the game (false: a replay plays,
    // and the player's own input must not change it).
    void setDevicesFeedGame(bool feed);
    // The parts of step(), for runners that need to go between them.
    bool pollEvents();
    // Swaps the frame drawn by the last call onto the screen, then draws this one and
    // flushes it; it is swapped by the next call, so a software renderer draws it
    // while the next frame's game logic runs. The first frame, and a frame with a
    // screenshot requested, are swapped at once (the screenshot read back first).
    void present();

    // Writes the next presented frame to a PNG file (before it is swapped).
    void requestScreenshot(std::string path);
    // Whether the last requested screenshot was written.
    bool screenshotWritten() const;

    // Sets the picture the desktop shows for the window: `size` pixels square,
    // straight-alpha RGBA rows from the top.
    void setIcon(int size, const std::vector<std::uint8_t>& rgba);

    // The rumble of the gamepad in use (none connected: it does nothing). Hand it to
    // Haptics::setRumbleDevice; it lives as long as the window.
    std::shared_ptr<RumbleDevice> rumble() const;
    // Gamepads connected, and the SDL instance id of the one in use (-1: none). The
    // last pad to press a button or push its stick is in use; when it is unplugged,
    // another connected one takes over.
    int gamepadCount() const;
    int gamepadInUse() const;

    bool closed() const;
    // Where the window is and how large, as a window (its place before fullscreen
    // while fullscreen): what the desktop settings remember.
    WindowPlace windowedPlace() const;
    void toggleFullscreen();
    bool inspectorVisible() const;
    void toggleInspector();
    void toggleProfileOverlay();
    // Frames the immediate-mode GUI has run: only while something of it is on screen.
    int guiFrames() const;
    // Multisample anti-aliasing samples the window got, and whether its GL is a
    // software renderer (from the GL renderer string).
    int msaaSamples() const;
    bool softwareRenderer() const;
    // The fraction of each side of the window the 3D scene is drawn at now (1: full).
    float sceneScale() const;
    // Drawable size in pixels (larger than the window on high-DPI screens).
    Vec2 drawableSize() const;
    Renderer& renderer();
    // The frame rate cap in force (0: none), and the display's refresh rate it uses.
    int fpsCap() const;
    int displayRefreshRate() const;
    // Minimised or hidden: frames are neither drawn nor presented.
    bool hidden() const;
    // OpenGL version string of the context, for logs.
    std::string glVersion() const;

private:
    struct State;
    class PadRumble;
    explicit GameWindow(std::unique_ptr<State> state);
    std::unique_ptr<State> m_state;
};

}  // namespace engine
