#pragma once
// The game's window: an SDL window with an OpenGL 3.3 core context (4x MSAA when the
// driver gives it), the real input devices fed into engine::Input, the renderer's GL
// backend, and the immediate-mode GUI with the developer inspector (F1).
//
// One frame, as step() runs it: poll window events into Input -> engine.runFrame(dt)
// -> 3D scene -> UI overlay -> GUI (engine.runGui() and the inspector) -> swap.
//
// Keys: F11 or Alt+Enter toggle fullscreen, F1 the inspector. Losing focus or being
// minimised reaches components as OnApplicationPause(true), coming back as (false).

#include <memory>
#include <string>

#include "engine/core/Engine.h"

namespace engine {

class Renderer;

class GameWindow {
public:
    struct Options {
        std::string title;  // the app names its window
        int width = 540;   // window points; portrait by default
        int height = 960;
        bool fullscreen = false;
        bool vsync = true;
        int fpsCap = 0;    // frames a second at most; 0: vsync only
    };

    // Opens the window on `engine` (adding a renderer if it has none). Nothing, with
    // the reason in `error`, when there is no display or no usable GL context.
    static std::unique_ptr<GameWindow> open(Engine& engine, const Options& options, std::string& error);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // Runs one whole frame of `dt` seconds. False once the window has been closed.
    bool step(float dt);
    // The parts of step(), for runners that need to go between them.
    bool pollEvents();
    void present();

    // Writes the next presented frame to a PNG file (before it is swapped).
    void requestScreenshot(std::string path);
    // Whether the last requested screenshot was written.
    bool screenshotWritten() const;

    bool closed() const;
    void toggleFullscreen();
    bool inspectorVisible() const;
    void toggleInspector();
    // Drawable size in pixels (larger than the window on high-DPI screens).
    Vec2 drawableSize() const;
    Renderer& renderer();
    // OpenGL version string of the context, for logs.
    std::string glVersion() const;

private:
    struct State;
    explicit GameWindow(std::unique_ptr<State> state);
    std::unique_ptr<State> m_state;
};

}  // namespace engine
