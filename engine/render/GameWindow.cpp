// The SDL window, its GL context, the event pump and the GUI around the frame.
//
// Index: opening (context attributes, MSAA fallback, GUI set-up) - events (pointer,
// touch, keys, text, gamepad, focus) - present (scene, overlay, GUI, screenshot, swap).

#include "engine/render/GameWindow.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <epoxy/gl.h>
#include <imgui.h>
#include <sched.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/StepClock.h"
#include "engine/input/Input.h"
#include "engine/input/KeyBindings.h"
#include "engine/render/DebugView.h"
#include "engine/render/GlBackend.h"
#include "engine/render/ImGuiBackend.h"
#include "engine/render/Inspector.h"
#include "engine/render/LeakCheck.h"
#include "engine/render/ProfileOverlay.h"
#include "engine/render/RasterThreads.h"
#include "engine/render/Renderer.h"
#include "engine/render/WindowPlacement.h"
#include "engine/ui/FontFinder.h"

namespace engine {

// The rumble of the gamepad in use, whichever that is when an impact comes.
class GameWindow::PadRumble : public RumbleDevice {
public:
    explicit PadRumble(SDL_GameController* const& pad) : m_pad(pad) {}
    void rumble(float low, float high, int milliseconds) override {
        if (!m_pad) return;
        const auto strength = [](float f) {
            return static_cast<Uint16>(std::clamp(f, 0.0f, 1.0f) * 65535.0f);
        };
        // A pad without motors says so; there is nothing else to do about it.
        SDL_GameControllerRumble(m_pad, strength(low), strength(high),
                                 static_cast<Uint32>(std::max(0, milliseconds)));
    }

private:
    SDL_GameController* const& m_pad;
};

struct GameWindow::State {
    Engine* engine = nullptr;
    Renderer* renderer = nullptr;
    Options options;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    ImGuiContext* gui = nullptr;
    Inspector inspector;
    gui::ImGuiBackend guiBackend;
    // Frames in a row without any GUI on screen, and how many of those still run
    // ImGui's frame (see present()).
    int guiQuietFrames = 0;
    static constexpr int kGuiSettleFrames = 2;
    ProfileOverlay profileOverlay;
    StepClock clock;
    std::function<bool()> stepHook;
    std::function<bool(std::string_view)> keyHook;
    bool feedGame = true;  // whether the devices' input reaches the game
    int msaa = 0;
    bool software = false;
    double pollMs = 0.0;  // this frame's event poll, the profile's poll
    // The last frame was drawn and flushed but not swapped yet (see present()).
    bool swapPending = false;
    bool firstSwapDone = false;
    // Whether frames are swapped one present() late (see there).
    bool overlapFrames = true;
    // Every connected gamepad, and the one in use: the last to press a button or
    // push its stick (the first connected until then). Its stick steers and it rumbles.
    std::vector<SDL_GameController*> pads;
    SDL_GameController* pad = nullptr;
    std::shared_ptr<PadRumble> rumble;
    SDL_FingerID primaryFinger = 0;
    bool fingerDown = false;
    bool closed = false;
    bool paused = false;
    bool hidden = false;   // minimised or hidden: nothing is drawn
    int refreshRate = 60;  // the display's, for the cap when vsync does not pace
    // Whether vsync paces the presents, looked at kPacingFrames intervals at a time
    // until they say it does not, for good (llvmpipe under Xvfb accepts a swap interval
    // and never waits; a heavy first scene can hide that for a while).
    bool vsyncPaces = true;
    int pacingSeen = 0, pacingFast = 0;
    bool fullscreen = false;
    SDL_Rect windowed{};  // the window's place and size before fullscreen
    // The desktop settings' revision last applied (see applySettings).
    std::uint64_t settingsRevision = 0;
    // The settings' renderScale when last looked at: only a change of it moves the
    // scale away from the one the window was opened with.
    int renderScaleSetting = -1;
    std::string screenshotPath;
    bool screenshotOk = false;
    std::chrono::steady_clock::time_point lastPresent = std::chrono::steady_clock::now();

    ~State() {
        detail::keepLibrariesForLeakCheck();
        if (gui) {
            ImGui_ImplOpenGL3_Shutdown();
            ImGui_ImplSDL2_Shutdown();
            ImGui::DestroyContext(gui);
        }
        // The GL objects go while the context is still current.
        if (renderer) renderer->setBackend(nullptr);
        for (SDL_GameController* p : pads)
            SDL_GameControllerClose(p);
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
    }

    Vec2 windowSize() const {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        return {static_cast<float>(w), static_cast<float>(h)};
    }
    Vec2 drawableSize() const {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window, &w, &h);
        return {static_cast<float>(w), static_cast<float>(h)};
    }
    // Window points (origin top left) to reference-screen pixels.
    Vec2 toReference(float x, float y) const {
        const Vec2 size = windowSize();
        return Letterbox::fit(size).toReference({x, y}, size.y);
    }

    void setPaused(bool p) {
        if (p == paused || !feedGame) return;
        paused = p;
        Input* in = engine->subsystem<Input>();
        if (p && in) in->releaseAll();
        if (in)
            in->feedBackground(p);
        else
            engine->setApplicationPaused(p);
    }

    void handle(const SDL_Event& e);
    void openPad(int deviceIndex);
    void closePad(SDL_JoystickID id);
    void usePad(SDL_GameController* p);
    void setFullscreen(bool on);
    // Follows a change of the desktop settings' fullscreen, vsync, fps cap and render
    // scale.
    void applySettings();
    // Hands the renderer the 3D scene's scale from options.renderScale.
    void applyRenderScale();
    void setVsync(bool on);
    void readRefreshRate();
    // The cap in force now (0: none).
    int cap() const {
        if (options.fpsCap != kDisplayRate) return std::max(0, options.fpsCap);
        return vsyncPaces ? 0 : refreshRate;
    }
    void notePresentInterval(double seconds);
};

void GameWindow::State::openPad(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    // Added again (SDL reports the pads present at start-up as added too): already open.
    if (SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(deviceIndex))) return;
    SDL_GameController* p = SDL_GameControllerOpen(deviceIndex);
    if (!p) {
        logWarning("input", "cannot open gamepad {}: {}", deviceIndex, SDL_GetError());
        return;
    }
    pads.push_back(p);
    logInfo("input", "gamepad connected: {}",
            SDL_GameControllerName(p) ? SDL_GameControllerName(p) : "?");
    if (!pad) pad = p;
}

void GameWindow::State::closePad(SDL_JoystickID id) {
    SDL_GameController* gone = SDL_GameControllerFromInstanceID(id);
    auto it = std::find(pads.begin(), pads.end(), gone);
    if (!gone || it == pads.end()) return;
    pads.erase(it);
    SDL_GameControllerClose(gone);
    if (gone != pad) return;
    // The pad in use was unplugged: another connected one takes over.
    pad = nullptr;
    if (Input* input = engine->subsystem<Input>()) input->setGamepadStick(Vec2(0.0f));
    if (!pads.empty()) usePad(pads.front());
}

void GameWindow::State::usePad(SDL_GameController* p) {
    if (p == pad) return;
    pad = p;
    if (p)
        logInfo("input", "gamepad in use: {}",
                SDL_GameControllerName(p) ? SDL_GameControllerName(p) : "?");
}

void GameWindow::State::readRefreshRate() {
    SDL_DisplayMode mode{};
    int rate = 0;
    if (SDL_GetWindowDisplayMode(window, &mode) == 0) rate = mode.refresh_rate;
    if (rate <= 0 &&
        SDL_GetCurrentDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(window)), &mode) == 0)
        rate = mode.refresh_rate;
    refreshRate = rate > 0 ? rate : 60;
}

namespace {
constexpr int kPacingFrames = 60;

// Every display's usable area, in SDL's order (the first is the primary one).
std::vector<DisplayArea> usableDisplays() {
    std::vector<DisplayArea> areas;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect r{};
        if (SDL_GetDisplayUsableBounds(i, &r) == 0 || SDL_GetDisplayBounds(i, &r) == 0)
            areas.push_back({r.x, r.y, r.w, r.h});
    }
    return areas;
}

// Where the window opens (see Options).
std::optional<WindowPlace> openingPlace(const GameWindow::Options& options) {
    const std::vector<DisplayArea> displays = usableDisplays();
    if (options.remembered) return placeWindow(*options.remembered, displays);
    if (options.fitDisplay && !displays.empty())
        return fitWindow(displays.front(), options.width, options.height);
    return std::nullopt;
}
}  // namespace

void GameWindow::State::setVsync(bool on) {
    options.vsync = on;
    // Adaptive vsync where it exists, plain vsync otherwise.
    if (on && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    if (!on) SDL_GL_SetSwapInterval(0);
    // Whether the new interval paces the frames is looked at again.
    vsyncPaces = on;
    pacingSeen = pacingFast = 0;
}

void GameWindow::State::applySettings() {
    const DesktopSettings& settings = engine->settings();
    if (settings.revision == settingsRevision) return;
    settingsRevision = settings.revision;
    if (settings.fullscreen != fullscreen) setFullscreen(settings.fullscreen);
    if (settings.vsync != options.vsync) setVsync(settings.vsync);
    options.fpsCap = settings.fpsCap;
    if (settings.renderScale != renderScaleSetting) {
        options.renderScale = renderScaleSetting = settings.renderScale;
        applyRenderScale();
    }
}

void GameWindow::State::applyRenderScale() {
    // Auto: kSoftwareRenderScale where a software renderer draws each frame while the
    // game waits (few processors, see overlapFrames). Where frames overlap the game's
    // next steps, stretching the picture would mean waiting for the 3D pass in the
    // middle of the frame instead (the stretch reads it back): measured, no faster at
    // 1080 x 1920 and slower at 540 x 960.
    const int percent = options.renderScale >= 0     ? std::clamp(options.renderScale, 10, 100)
                        : software && !overlapFrames ? kSoftwareRenderScale
                                                     : 100;
    renderer->setSceneScale(static_cast<float>(percent) / 100.0f);
}

// Frames that come in well under a refresh interval mean nothing waits for the display.
void GameWindow::State::notePresentInterval(double seconds) {
    if (!options.vsync) {
        vsyncPaces = false;
        return;
    }
    if (!vsyncPaces) return;
    ++pacingSeen;
    if (seconds < 0.7 / refreshRate) ++pacingFast;
    if (pacingSeen < kPacingFrames) return;
    if (pacingFast > kPacingFrames / 2) {
        vsyncPaces = false;
        logInfo("render", "vsync does not pace the frames: capped at the display's {} Hz",
                refreshRate);
    }
    pacingSeen = pacingFast = 0;
}

// Fullscreen fills the window's display; the renderer letterboxes the reference screen
// in it. On X11 the window is made borderless and moved over the whole display by
// hand: SDL's own fullscreen there asks the window manager to do it, and with no
// window manager nothing moves while SDL already reports the display's size, so the
// picture was drawn for a size the window never had. Elsewhere SDL's desktop
// fullscreen is used. Leaving puts the window back where and as large as it was.
void GameWindow::State::setFullscreen(bool on) {
    if (on == fullscreen) return;
    const bool byHand = std::string_view(SDL_GetCurrentVideoDriver()) == "x11";
    if (on) {
        SDL_GetWindowPosition(window, &windowed.x, &windowed.y);
        SDL_GetWindowSize(window, &windowed.w, &windowed.h);
        if (byHand) {
            SDL_Rect display{};
            const int index = std::max(0, SDL_GetWindowDisplayIndex(window));
            if (SDL_GetDisplayBounds(index, &display) != 0) {
                logWarning("render", "no display bounds for fullscreen: {}", SDL_GetError());
                return;
            }
            SDL_SetWindowBordered(window, SDL_FALSE);
            SDL_SetWindowPosition(window, display.x, display.y);
            SDL_SetWindowSize(window, display.w, display.h);
            SDL_RaiseWindow(window);
        } else {
            SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        }
    } else {
        if (byHand) {
            SDL_SetWindowBordered(window, SDL_TRUE);
        } else {
            SDL_SetWindowFullscreen(window, 0);
        }
        SDL_SetWindowSize(window, windowed.w, windowed.h);
        SDL_SetWindowPosition(window, windowed.x, windowed.y);
    }
    fullscreen = on;
}

namespace {

// Our key name (see Input.h) of a key event: the key's place, not its label, so WASD
// steers from the same four keys on any layout. An event with no scancode (pushed by
// hand) is placed where its key sits on a US keyboard.
std::string keyName(const SDL_Keysym& key) {
    const SDL_Scancode place =
        key.scancode != SDL_SCANCODE_UNKNOWN ? key.scancode : SDL_GetScancodeFromKey(key.sym);
    return KeyBindings::keyName(place);
}

using Clock = std::chrono::steady_clock;
double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Mesa's llvmpipe and softpipe, the old swrast and Windows' GDI renderer draw on the CPU.
bool isSoftwareRenderer(const char* renderer) {
    if (!renderer) return false;
    const std::string_view r(renderer);
    for (const char* name :
         {"llvmpipe", "softpipe", "swrast", "Software Rasterizer", "GDI Generic"})
        if (r.find(name) != std::string_view::npos) return true;
    return false;
}

// The processors this process may run on (taskset narrows them).
int usableProcessors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return CPU_COUNT(&set);
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

bool writePng(const std::string& path, int width, int height) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) *
                                     static_cast<std::size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL's rows run bottom up, PNG's top down; the window has no use for alpha.
    std::vector<std::uint8_t> flipped(pixels.size());
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::copy_n(&pixels[static_cast<std::size_t>(height - 1 - y) * row], row,
                    &flipped[static_cast<std::size_t>(y) * row]);
    for (std::size_t i = 3; i < flipped.size(); i += 4)
        flipped[i] = 255;
    return stbi_write_png(path.c_str(), width, height, 4, flipped.data(), static_cast<int>(row)) !=
           0;
}

}  // namespace

std::unique_ptr<GameWindow> GameWindow::open(Engine& engine, const Options& options,
                                             std::string& error) {
    // SDL reads the window class when the video subsystem starts, not per window.
    if (!options.windowClass.empty())
        SDL_setenv("SDL_VIDEO_X11_WMCLASS", options.windowClass.c_str(), 0);
    if (!options.appId.empty()) SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", options.appId.c_str(), 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
        error = std::string("no display (") + SDL_GetError() + ")";
        return nullptr;
    }
    // With no display SDL can still fall back to a driver that shows nothing, and the
    // game would run on, unseen, for ever. Those drivers are only taken when asked for
    // by name (SDL_VIDEODRIVER=offscreen renders without an X server on purpose).
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
        error = "no display (only SDL's invisible \"" + driver + "\" video driver is available)";
        return nullptr;
    }
    auto state = std::make_unique<State>();
    state->engine = &engine;
    state->options = options;

    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // --fullscreen opens the window at its own size first, so leaving fullscreen has
    // a size to go back to.
    const std::optional<WindowPlace> place = openingPlace(options);
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    // The window and its context, with `samples` of anti-aliasing or, when the driver
    // cannot, without. Made hidden: the first try may be thrown away.
    auto create = [&](int samples) {
        for (int s : {samples, 0}) {
            SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, s > 0 ? 1 : 0);
            SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, s);
            state->window = SDL_CreateWindow(
                options.title.c_str(), place ? place->x : int(SDL_WINDOWPOS_CENTERED),
                place ? place->y : int(SDL_WINDOWPOS_CENTERED),
                place ? place->width : options.width, place ? place->height : options.height,
                flags | SDL_WINDOW_HIDDEN);
            if (!state->window) continue;
            state->context = SDL_GL_CreateContext(state->window);
            if (state->context) {
                state->msaa = s;
                return true;
            }
            SDL_DestroyWindow(state->window);
            state->window = nullptr;
        }
        return false;
    };
    // Unless told, try without anti-aliasing first: on a software renderer (the usual
    // case without a graphics card) it would cost about half the frame. A graphics card
    // gets its window again, with 4 samples.
    const bool pick = options.msaa < 0;
    bool made = create(pick ? 0 : options.msaa);
    state->software =
        made && isSoftwareRenderer(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    if (made && pick && !state->software) {
        SDL_GL_DeleteContext(state->context);
        SDL_DestroyWindow(state->window);
        state->context = nullptr;
        state->window = nullptr;
        made = create(4);
    }
    if (!made) {
        error = std::string("cannot open an OpenGL 3.3 window (") + SDL_GetError() + ")";
        return nullptr;
    }
    // A software renderer rasterises on one thread a processor. With two or three of
    // them its threads already fill the processors while a frame is drawn, and game
    // logic run alongside only slows them (measured: 73 against 62 frames a second on
    // two); with more there are processors to spare.
    const bool fewProcessors = usableProcessors() < 4;
    state->overlapFrames = !state->software || !fewProcessors;
    // On so few processors the rasteriser's threads also stack up on one of them when
    // woken (see RasterThreads.h); with more, the scheduler finds them idle ones.
    if (state->software && fewProcessors) spreadRasterThreads();
    SDL_ShowWindow(state->window);
    SDL_GL_MakeCurrent(state->window, state->context);
    state->readRefreshRate();
    if (options.fullscreen) state->setFullscreen(true);
    state->setVsync(options.vsync);
    // The options are what the settings said when the runner read them: only later
    // changes of the settings move the window.
    state->settingsRevision = engine.settings().revision;
    state->renderScaleSetting = engine.settings().renderScale;

    state->renderer = &Renderer::install(engine);
    auto backend = createGlBackend(false, state->software);
    if (!backend) {
        error = "the OpenGL context cannot run the game's shaders";
        return nullptr;
    }
    state->renderer->setBackend(std::move(backend));
    state->applyRenderScale();

    IMGUI_CHECKVERSION();
    state->gui = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing written next to the binary
    ImGui::StyleColorsDark();
    ImGui::GetStyle().WindowRounding = 6.0f;
    ImGui::GetStyle().Alpha = 0.94f;
    // The UI's own face, as the system's font configuration finds it.
    const ui::FontSource font = ui::findUiFonts(false).primary;
    const float dpi = state->drawableSize().x / std::max(1.0f, state->windowSize().x);
    if (!font.empty() && std::filesystem::exists(font.path)) {
        ImFontConfig config;
        config.FontNo = font.index;
        io.Fonts->AddFontFromFileTTF(font.path.c_str(), 15.0f * dpi, &config);
        io.FontGlobalScale = 1.0f / dpi;
    }
    ImGui_ImplSDL2_InitForOpenGL(state->window, state->context);
    ImGui_ImplOpenGL3_Init("#version 330 core");
    state->guiBackend.setFrameStart([] {
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
        ImGui::NewFrame();
    });

    // SDL has read SDL_GAMECONTROLLERCONFIG itself by now; the player's own file adds
    // to its list (a later line for the same pad wins).
    if (!options.controllerMappings.empty() &&
        std::filesystem::exists(options.controllerMappings)) {
        const int added = SDL_GameControllerAddMappingsFromFile(options.controllerMappings.c_str());
        if (added < 0)
            logWarning("input", "cannot read the gamepad mappings {}: {}",
                       options.controllerMappings, SDL_GetError());
        else
            logInfo("input", "{} gamepad mappings from {}", added, options.controllerMappings);
    }
    state->rumble = std::make_shared<PadRumble>(state->pad);
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        state->openPad(i);
    SDL_StartTextInput();
    if (options.showProfile) state->profileOverlay.toggle();
    state->renderer->setDebugDrawOn(options.showDebugDraw);
    const Vec2 opened = state->windowSize();
    logInfo("render", "window {}x{}, {} on {}, {}x anti-aliasing", opened.x, opened.y,
            reinterpret_cast<const char*>(glGetString(GL_VERSION)),
            reinterpret_cast<const char*>(glGetString(GL_RENDERER)), state->msaa);
    auto window = std::unique_ptr<GameWindow>(new GameWindow(std::move(state)));
    if (!options.iconRgba.empty()) window->setIcon(options.iconSize, options.iconRgba);
    return window;
}

GameWindow::GameWindow(std::unique_ptr<State> state) : m_state(std::move(state)) {}
GameWindow::~GameWindow() = default;

void GameWindow::State::handle(const SDL_Event& e) {
    ImGui_ImplSDL2_ProcessEvent(&e);
    const ImGuiIO& io = ImGui::GetIO();
    Input* input = feedGame ? engine->subsystem<Input>() : nullptr;
    switch (e.type) {
        case SDL_QUIT:
            closed = true;
            break;
        case SDL_WINDOWEVENT:
            // Only our window's (or one pushed for no window in particular): another of
            // the process's windows taking the focus is this one losing it.
            if (e.window.windowID != 0 && e.window.windowID != SDL_GetWindowID(window)) break;
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    closed = true;
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    hidden = true;
                    setPaused(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // The player may want the game to go on beside another window.
                    if (engine->settings().pauseOnFocusLoss) setPaused(true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    hidden = false;
                    setPaused(false);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    hidden = false;
                    setPaused(false);
                    break;
                case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                    readRefreshRate();
                    break;
                default:
                    break;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = e.type == SDL_KEYDOWN;
            const SDL_Keycode key = e.key.keysym.sym;
            if (down && !e.key.repeat) {
                const bool altEnter = (key == SDLK_RETURN) && (e.key.keysym.mod & KMOD_ALT);
                if (key == SDLK_F11 || altEnter) {
                    setFullscreen(!fullscreen);
                    // The player's choice: the settings remember it.
                    engine->settings().fullscreen = fullscreen;
                    engine->settingsChanged();
                    settingsRevision = engine->settings().revision;
                    break;
                }
                if (key == SDLK_F1) inspector.toggle();
                if (key == SDLK_F2 && renderer) renderer->setDebugDrawOn(!renderer->debugDrawOn());
                if (key == SDLK_F3) profileOverlay.toggle();
                if (keyHook && !io.WantCaptureKeyboard && keyHook(keyName(e.key.keysym))) break;
            }
            // A key typed into the inspector is not the game's.
            if (input && !e.key.repeat && (!io.WantCaptureKeyboard || !down))
                if (const std::string name = keyName(e.key.keysym); !name.empty())
                    input->key(name, down);
            break;
        }
        case SDL_TEXTINPUT:
            if (input && !io.WantTextInput) input->feedText(e.text.text);
            break;
        case SDL_MOUSEBUTTONDOWN:
            // Touches come as finger events; SDL's mouse copies of them are skipped.
            if (input && e.button.button == SDL_BUTTON_LEFT &&
                e.button.which != SDL_TOUCH_MOUSEID && !io.WantCaptureMouse)
                input->pointerDown(
                    toReference(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (input && e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                input->pointerUp(
                    toReference(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (input && e.motion.which != SDL_TOUCH_MOUSEID)
                input->pointerMove(
                    toReference(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (!input) break;
            const Vec2 size = windowSize();
            const Vec2 at = toReference(e.tfinger.x * size.x, e.tfinger.y * size.y);
            if (e.type == SDL_FINGERDOWN && !fingerDown) {
                fingerDown = true;
                primaryFinger = e.tfinger.fingerId;
                input->pointerDown(at);
            } else if (fingerDown && e.tfinger.fingerId == primaryFinger) {
                if (e.type == SDL_FINGERUP) {
                    fingerDown = false;
                    input->pointerUp(at);
                } else {
                    input->pointerMove(at);
                }
            }
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            openPad(e.cdevice.which);
            break;
        case SDL_CONTROLLERAXISMOTION:
            // A stick pushed well off centre on another pad makes that one the pad in use.
            if (std::abs(static_cast<int>(e.caxis.value)) > 16000)
                if (SDL_GameController* from = SDL_GameControllerFromInstanceID(e.caxis.which))
                    usePad(from);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            // Face, start, back and d-pad buttons arrive as keys: "GamepadA", "GamepadB",
            // "GamepadStart", "GamepadBack" (the log console), "GamepadUp", "GamepadDown",
            // "GamepadLeft", "GamepadRight". A press on another pad makes it the pad in use.
            if (e.type == SDL_CONTROLLERBUTTONDOWN)
                if (SDL_GameController* from = SDL_GameControllerFromInstanceID(e.cbutton.which))
                    usePad(from);
            if (input && pad && SDL_GameControllerFromInstanceID(e.cbutton.which) == pad) {
                const char* name = nullptr;
                switch (e.cbutton.button) {
                    case SDL_CONTROLLER_BUTTON_A:
                        name = "GamepadA";
                        break;
                    case SDL_CONTROLLER_BUTTON_B:
                        name = "GamepadB";
                        break;
                    case SDL_CONTROLLER_BUTTON_START:
                        name = "GamepadStart";
                        break;
                    case SDL_CONTROLLER_BUTTON_BACK:
                        name = "GamepadBack";
                        break;
                    case SDL_CONTROLLER_BUTTON_DPAD_UP:
                        name = "GamepadUp";
                        break;
                    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
                        name = "GamepadDown";
                        break;
                    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
                        name = "GamepadLeft";
                        break;
                    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
                        name = "GamepadRight";
                        break;
                    default:
                        break;
                }
                if (name) input->key(name, e.type == SDL_CONTROLLERBUTTONDOWN);
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            closePad(e.cdevice.which);
            break;
        default:
            break;
    }
}

bool GameWindow::pollEvents() {
    State& s = *m_state;
    const auto start = Clock::now();
    SDL_Event e;
    // Unseen, the window sleeps until something happens (or a tenth of a second
    // passes, so the game's clocks and the ad card go on).
    if (s.hidden && SDL_WaitEventTimeout(&e, 100)) s.handle(e);
    while (SDL_PollEvent(&e))
        s.handle(e);
    if (s.pad && s.feedGame)
        if (Input* input = s.engine->subsystem<Input>()) {
            const float x = SDL_GameControllerGetAxis(s.pad, SDL_CONTROLLER_AXIS_LEFTX) / 32767.0f;
            const float y = SDL_GameControllerGetAxis(s.pad, SDL_CONTROLLER_AXIS_LEFTY) / 32767.0f;
            input->setGamepadStick({x, -y});  // SDL's y grows downward
        }
    s.pollMs = msSince(start);
    return !s.closed;
}

void GameWindow::present() {
    State& s = *m_state;
    if (s.hidden) {
        s.pollMs = 0.0;
        s.lastPresent = std::chrono::steady_clock::now();
        return;
    }
    const Vec2 drawable = s.drawableSize();
    const Vec2 window = s.windowSize();
    FrameProfile& profile = s.engine->profile();

    // The last frame goes on screen first. It was flushed at the end of the last
    // present(), so a software renderer has been drawing it on its own threads while
    // this frame's game logic ran; the swap waits for what is left of that.
    auto t = Clock::now();
    if (s.swapPending) {
        SDL_GL_SwapWindow(s.window);
        s.swapPending = false;
    }
    profile.present = msSince(t);

    // The 3D scene and the UI overlay.
    t = Clock::now();
    s.renderer->render(drawable);
    profile.renderSubmit = msSince(t);

    // The immediate-mode GUI over everything. Its frame runs only when something of it
    // is on screen (a tool window, the debug lines, an OnGUI window), and for two frames
    // after, so that ImGui lets go of the pointer and keys once its last window is gone.
    t = Clock::now();
    s.guiBackend.resetFrame();
    s.guiBackend.setFrame(Letterbox::fit(window), window.y);
    const bool debugLines =
        !s.renderer->plan().passes.empty() && !s.renderer->debugLines().lines().empty();
    if (s.inspector.visible() || s.profileOverlay.visible() || debugLines)
        s.guiBackend.ensureFrame();
    gui::setBackend(&s.guiBackend);
    s.engine->runGui();
    if (s.guiBackend.frameOpen()) {
        s.inspector.draw(s.engine->world());
        if (debugLines)
            DebugView::draw(s.renderer->debugLines(), s.renderer->plan().passes.front(),
                            Letterbox::fit(window), window.y);
        s.profileOverlay.draw();
    }
    gui::setBackend(nullptr);
    const bool guiShown = s.guiBackend.frameOpen();
    s.guiQuietFrames = guiShown ? 0 : s.guiQuietFrames + 1;
    if (s.guiQuietFrames <= State::kGuiSettleFrames) s.guiBackend.ensureFrame();
    if (s.guiBackend.frameOpen()) {
        ImGui::Render();
        ImDrawData* data = ImGui::GetDrawData();
        int calls = 0;
        std::int64_t triangles = 0;
        for (int i = 0; i < data->CmdListsCount; ++i) {
            calls += data->CmdLists[i]->CmdBuffer.Size;
            for (const ImDrawCmd& cmd : data->CmdLists[i]->CmdBuffer)
                triangles += cmd.ElemCount / 3;
        }
        s.renderer->addGuiStats(calls, triangles);
        profile.gui = msSince(t);
        t = Clock::now();
        ImGui_ImplOpenGL3_RenderDrawData(data);
        profile.renderSubmit += msSince(t);
    } else {
        // What the events left for a frame that does not run: typed text and wheel turns
        // would pile up and reach ImGui all at once when it next runs.
        ImGuiIO& io = ImGui::GetIO();
        io.InputQueueCharacters.resize(0);
        io.MouseWheel = io.MouseWheelH = 0.0f;
        profile.gui = msSince(t);
    }

    // A software renderer draws when the frame is flushed, read back or swapped. The
    // first frame goes on screen at once, and a frame to be written out is read back
    // and swapped at once; any other is flushed and swapped at the start of the next
    // present().
    t = Clock::now();
    const bool swapNow = !s.overlapFrames || !s.firstSwapDone || !s.screenshotPath.empty();
    if (!s.screenshotPath.empty()) {
        s.screenshotOk =
            writePng(s.screenshotPath, static_cast<int>(drawable.x), static_cast<int>(drawable.y));
        if (!s.screenshotOk)
            logError("render", "cannot write the screenshot '{}'", s.screenshotPath);
        s.screenshotPath.clear();
    }
    if (swapNow) {
        SDL_GL_SwapWindow(s.window);
        s.firstSwapDone = true;
    } else {
        glFlush();
        s.swapPending = true;
    }
    profile.present += msSince(t);

    profile.poll = s.pollMs;
    profile.total += s.pollMs + profile.gui + profile.renderSubmit + profile.present;
    profile.drawCalls = s.renderer->stats().drawCalls;
    profile.triangles = s.renderer->stats().triangles;
    s.pollMs = 0.0;

    // The cap: sleep out the rest of the frame (not part of the frame's profile).
    if (const int cap = s.cap(); cap > 0) {
        const auto frameTime = std::chrono::duration<double>(1.0 / cap);
        const auto due = s.lastPresent +
                         std::chrono::duration_cast<std::chrono::steady_clock::duration>(frameTime);
        std::this_thread::sleep_until(due);
    }
    const auto now = std::chrono::steady_clock::now();
    s.notePresentInterval(std::chrono::duration<double>(now - s.lastPresent).count());
    s.lastPresent = now;
    s.profileOverlay.record(profile, std::chrono::duration<double>(now.time_since_epoch()).count());
}

bool GameWindow::step(float dt) {
    if (!pollEvents()) return false;
    State& s = *m_state;
    s.applySettings();
    Engine& engine = *s.engine;
    // The game's steps this frame, each exactly 1/60 s; the displayed frame's profile
    // is their sum (no step: the engine's rows all 0).
    const int steps = s.clock.advance(dt);
    FrameProfile frame;
    frame.hooks = engine.profile().hooks;
    for (HookTime& row : frame.hooks)
        row.ms = 0;
    for (int i = 0; i < steps && !engine.quitRequested(); ++i) {
        // The picture blends from the start of the last step to its end.
        if (i == steps - 1) s.renderer->keepPoses();
        if (s.stepHook && !s.stepHook()) break;
        engine.runFrame(static_cast<float>(StepClock::kStepSeconds));
        frame += engine.profile();
    }
    engine.profile() = std::move(frame);
    s.renderer->setBlend(s.clock.blend());
    present();
    return !s.closed;
}

StepClock& GameWindow::clock() {
    return m_state->clock;
}
void GameWindow::setStepHook(std::function<bool()> hook) {
    m_state->stepHook = std::move(hook);
}
void GameWindow::setKeyHook(std::function<bool(std::string_view)> hook) {
    m_state->keyHook = std::move(hook);
}
void GameWindow::setDevicesFeedGame(bool feed) {
    m_state->feedGame = feed;
}

void GameWindow::requestScreenshot(std::string path) {
    m_state->screenshotPath = std::move(path);
    m_state->screenshotOk = false;
}
bool GameWindow::screenshotWritten() const {
    return m_state->screenshotOk;
}
void GameWindow::setIcon(int size, const std::vector<std::uint8_t>& rgba) {
    assert(rgba.size() == std::size_t(size) * size * 4 &&
           "GameWindow: icon is not size x size RGBA");
    // SDL copies the pixels into the window's icon property; the surface only wraps ours.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(rgba.data()), size, size, 32, size * 4, SDL_PIXELFORMAT_RGBA32);
    if (icon) {
        SDL_SetWindowIcon(m_state->window, icon);
        SDL_FreeSurface(icon);
    } else {
        logWarning("render", "cannot set the window icon ({})", SDL_GetError());
    }
}
std::shared_ptr<RumbleDevice> GameWindow::rumble() const {
    return m_state->rumble;
}
int GameWindow::gamepadCount() const {
    return static_cast<int>(m_state->pads.size());
}
int GameWindow::gamepadInUse() const {
    return m_state->pad ? SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(m_state->pad)) : -1;
}
bool GameWindow::closed() const {
    return m_state->closed;
}
WindowPlace GameWindow::windowedPlace() const {
    const State& s = *m_state;
    if (s.fullscreen) return {s.windowed.x, s.windowed.y, s.windowed.w, s.windowed.h};
    WindowPlace place;
    SDL_GetWindowPosition(s.window, &place.x, &place.y);
    SDL_GetWindowSize(s.window, &place.width, &place.height);
    return place;
}
void GameWindow::toggleFullscreen() {
    m_state->setFullscreen(!m_state->fullscreen);
}
int GameWindow::guiFrames() const {
    return ImGui::GetFrameCount();
}
bool GameWindow::inspectorVisible() const {
    return m_state->inspector.visible();
}
void GameWindow::toggleInspector() {
    m_state->inspector.toggle();
}
void GameWindow::toggleProfileOverlay() {
    m_state->profileOverlay.toggle();
}
int GameWindow::msaaSamples() const {
    return m_state->msaa;
}
float GameWindow::sceneScale() const {
    return m_state->renderer->sceneScale();
}
bool GameWindow::softwareRenderer() const {
    return m_state->software;
}
Vec2 GameWindow::drawableSize() const {
    return m_state->drawableSize();
}
int GameWindow::fpsCap() const {
    return m_state->cap();
}
int GameWindow::displayRefreshRate() const {
    return m_state->refreshRate;
}
bool GameWindow::hidden() const {
    return m_state->hidden;
}
Renderer& GameWindow::renderer() {
    return *m_state->renderer;
}
std::string GameWindow::glVersion() const {
    return reinterpret_cast<const char*>(glGetString(GL_VERSION));
}

}  // namespace engine
