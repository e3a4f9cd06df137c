// Every SDL function the game calls (its own code and the immediate-mode GUI's SDL
// backend), defined here with SDL's name and the signature SDL's headers declare, so
// the compiler checks each one against the SDL the game is built with. Each goes to
// the library's function (SdlLibrary.h), looked up on its first call; without it a
// call fails as SDL reports failure: -1 for a status, nullptr for an object, "" for
// a name, SDL_FALSE, 0 events. A function missing here is a link error, never a
// silent fallback.
//
// Variadic functions (SDL_SetError, SDL_Log) cannot be passed on; the game uses none.

#include <SDL.h>

#include <cstdlib>

#include "engine/core/SdlLibrary.h"

namespace {

using engine::SdlLibrary;

// Declared without a definition, so ResultOf on anything but a plain function pointer stops the
// build; a variadic function's pointer does not match the specialisation below either.
template <typename Fn>
struct Signature;
template <typename R, typename... A>
struct Signature<R (*)(A...)> {
    using Result = R;
};
// Self is a function's address as a compile-time value, and decltype(Self) its pointer type:
// ResultOf<&SDL_PollEvent> is int, ResultOf<&SDL_GetWindowID> is Uint32.
template <auto Self>
using ResultOf = typename Signature<decltype(Self)>::Result;

// SDL's own function for the forwarder `Self` (which has its type), looked up once.
template <auto Self>
decltype(Self) real(const char* name) {
    // Each Self has its own instance of this template and so its own static, which C++ initialises
    // once even when two threads arrive together. A null result is kept too, so a missing function
    // is looked up and logged once, then just fails. The lookup goes through the library's handle,
    // so it finds SDL's function and not the forwarder of the same name.
    static const auto fn = reinterpret_cast<decltype(Self)>(SdlLibrary::function(name));
    return fn;
}

// The library's answer, or `failed` without the library.
template <auto Self, typename... A>
ResultOf<Self> call(const char* name, ResultOf<Self> failed, A... args) {
    // ResultOf<Self> is fixed by Self and not deduced, so a caller's plain 0, -1 or nullptr
    // converts to the function's result type. Callers work out `failed` before this lookup runs.
    const auto fn = real<Self>(name);
    return fn ? fn(args...) : failed;
}

// A call with no answer: nothing happens without the library.
template <auto Self, typename... A>
void run(const char* name, A... args) {
    // With a null fn nothing is written through pointer arguments, so a caller that reads a size
    // or position back must set its variables beforehand.
    if (const auto fn = real<Self>(name)) fn(args...);
}

}  // namespace

extern "C" {

// ---- start-up, hints, errors, the environment ---------------------------------------

int SDL_InitSubSystem(Uint32 flags) {
    // The template argument and __func__ must name the same function: the first picks the type and
    // the cached slot, the second the symbol looked up. SDL_ShowWindow and SDL_RaiseWindow have
    // the same type, so a mix-up between them would compile and share one slot.
    return call<&SDL_InitSubSystem>(__func__, -1, flags);
}
void SDL_QuitSubSystem(Uint32 flags) {
    // This goes through the same lookup as the rest, so even a shutdown call opens the library if
    // it is the first SDL call of the run.
    run<&SDL_QuitSubSystem>(__func__, flags);
}
SDL_bool SDL_SetHint(const char* name, const char* value) {
    return call<&SDL_SetHint>(__func__, SDL_FALSE, name, value);
}
const char* SDL_GetError(void) {
    // Without the library the load error stands in for SDL's message, once an earlier SDL call has
    // tried to open it. The text is not changed after that, so the returned pointer stays valid.
    return call<&SDL_GetError>(__func__, SdlLibrary::failure());
}
// SDL's environment and heap are the process's: without the library they are used
// directly.
char* SDL_getenv(const char* name) {
    // Written out instead of using call(), whose `failed` argument would run std::getenv even when
    // SDL answers.
    const auto fn = real<&SDL_getenv>(__func__);
    return fn ? fn(name) : std::getenv(name);
}
int SDL_setenv(const char* name, const char* value, int overwrite) {
    const auto fn = real<&SDL_setenv>(__func__);
    return fn ? fn(name, value, overwrite) : ::setenv(name, value, overwrite);
}
void SDL_free(void* mem) {
    const auto fn = real<&SDL_free>(__func__);
    // Memory that SDL hands out, such as clipboard text, has to go back through here, because
    // SDL's allocator can differ from the program's. Without the library SDL_GetClipboardText
    // gives nullptr, and free() accepts that.
    fn ? fn(mem) : std::free(mem);
}
Uint64 SDL_GetPerformanceCounter(void) {
    return call<&SDL_GetPerformanceCounter>(__func__, 0);
}
Uint64 SDL_GetPerformanceFrequency(void) {
    // 1 and not 0, because callers divide by the frequency: with the counter fixed at 0, an
    // elapsed time comes out as (0 - 0) / 1 = 0 seconds.
    return call<&SDL_GetPerformanceFrequency>(__func__, 1);
}

// ---- displays and windows -----------------------------------------------------------

const char* SDL_GetCurrentVideoDriver(void) {
    // SDL itself answers NULL while no video driver is initialised, so callers need a null check
    // besides allowing for "".
    return call<&SDL_GetCurrentVideoDriver>(__func__, "");
}
int SDL_GetNumVideoDisplays(void) {
    // A loop from 0 up to this count does not run at all with -1.
    return call<&SDL_GetNumVideoDisplays>(__func__, -1);
}
int SDL_GetDisplayBounds(int displayIndex, SDL_Rect* rect) {
    // On -1 from a missing library `rect` keeps what the caller had in it, so the status must be
    // checked before the rectangle is used.
    return call<&SDL_GetDisplayBounds>(__func__, -1, displayIndex, rect);
}
int SDL_GetDisplayUsableBounds(int displayIndex, SDL_Rect* rect) {
    return call<&SDL_GetDisplayUsableBounds>(__func__, -1, displayIndex, rect);
}
int SDL_GetCurrentDisplayMode(int displayIndex, SDL_DisplayMode* mode) {
    return call<&SDL_GetCurrentDisplayMode>(__func__, -1, displayIndex, mode);
}
SDL_Window* SDL_CreateWindow(const char* title, int x, int y, int w, int h, Uint32 flags) {
    return call<&SDL_CreateWindow>(__func__, nullptr, title, x, y, w, h, flags);
}
void SDL_DestroyWindow(SDL_Window* window) {
    run<&SDL_DestroyWindow>(__func__, window);
}
void SDL_ShowWindow(SDL_Window* window) {
    run<&SDL_ShowWindow>(__func__, window);
}
void SDL_RaiseWindow(SDL_Window* window) {
    run<&SDL_RaiseWindow>(__func__, window);
}
Uint32 SDL_GetWindowID(SDL_Window* window) {
    // SDL does not give 0 to a real window, so it cannot be mistaken for the ID in an event.
    return call<&SDL_GetWindowID>(__func__, 0, window);
}
Uint32 SDL_GetWindowFlags(SDL_Window* window) {
    // With no bits set, a test for fullscreen, minimised or focused reads as false.
    return call<&SDL_GetWindowFlags>(__func__, 0, window);
}
int SDL_GetWindowDisplayIndex(SDL_Window* window) {
    return call<&SDL_GetWindowDisplayIndex>(__func__, -1, window);
}
int SDL_GetWindowDisplayMode(SDL_Window* window, SDL_DisplayMode* mode) {
    return call<&SDL_GetWindowDisplayMode>(__func__, -1, window, mode);
}
void SDL_GetWindowPosition(SDL_Window* window, int* x, int* y) {
    run<&SDL_GetWindowPosition>(__func__, window, x, y);
}
void SDL_SetWindowPosition(SDL_Window* window, int x, int y) {
    run<&SDL_SetWindowPosition>(__func__, window, x, y);
}
void SDL_GetWindowSize(SDL_Window* window, int* w, int* h) {
    run<&SDL_GetWindowSize>(__func__, window, w, h);
}
void SDL_SetWindowSize(SDL_Window* window, int w, int h) {
    run<&SDL_SetWindowSize>(__func__, window, w, h);
}
void SDL_SetWindowBordered(SDL_Window* window, SDL_bool bordered) {
    run<&SDL_SetWindowBordered>(__func__, window, bordered);
}
int SDL_SetWindowFullscreen(SDL_Window* window, Uint32 flags) {
    return call<&SDL_SetWindowFullscreen>(__func__, -1, window, flags);
}
void SDL_SetWindowIcon(SDL_Window* window, SDL_Surface* icon) {
    run<&SDL_SetWindowIcon>(__func__, window, icon);
}
int SDL_SetWindowInputFocus(SDL_Window* window) {
    return call<&SDL_SetWindowInputFocus>(__func__, -1, window);
}
SDL_Surface* SDL_CreateRGBSurfaceWithFormatFrom(void* pixels, int width, int height, int depth,
                                                int pitch, Uint32 format) {
    // SDL does not copy `pixels`: the buffer must outlive the surface, and SDL_FreeSurface leaves
    // it for the caller to free.
    return call<&SDL_CreateRGBSurfaceWithFormatFrom>(__func__, nullptr, pixels, width, height,
                                                     depth, pitch, format);
}
void SDL_FreeSurface(SDL_Surface* surface) {
    run<&SDL_FreeSurface>(__func__, surface);
}

// ---- OpenGL -------------------------------------------------------------------------

int SDL_GL_SetAttribute(SDL_GLattr attr, int value) {
    // SDL applies these attributes when the window and its context are created, so they have to be
    // set before SDL_CreateWindow.
    return call<&SDL_GL_SetAttribute>(__func__, -1, attr, value);
}
SDL_GLContext SDL_GL_CreateContext(SDL_Window* window) {
    return call<&SDL_GL_CreateContext>(__func__, nullptr, window);
}
void SDL_GL_DeleteContext(SDL_GLContext context) {
    run<&SDL_GL_DeleteContext>(__func__, context);
}
int SDL_GL_MakeCurrent(SDL_Window* window, SDL_GLContext context) {
    return call<&SDL_GL_MakeCurrent>(__func__, -1, window, context);
}
SDL_Window* SDL_GL_GetCurrentWindow(void) {
    return call<&SDL_GL_GetCurrentWindow>(__func__, nullptr);
}
void SDL_GL_GetDrawableSize(SDL_Window* window, int* w, int* h) {
    // This size is in pixels and can be larger than SDL_GetWindowSize reports on a high-density
    // display; the GL viewport needs this one.
    run<&SDL_GL_GetDrawableSize>(__func__, window, w, h);
}
int SDL_GL_SetSwapInterval(int interval) {
    // The -1 here is the failure status; as an argument, an interval of -1 asks SDL for adaptive
    // vsync.
    return call<&SDL_GL_SetSwapInterval>(__func__, -1, interval);
}
void SDL_GL_SwapWindow(SDL_Window* window) {
    run<&SDL_GL_SwapWindow>(__func__, window);
}

// ---- events, keyboard, mouse, clipboard ---------------------------------------------

int SDL_PollEvent(SDL_Event* event) {
    // 0 ends a polling loop at once, and `event` is not filled in.
    return call<&SDL_PollEvent>(__func__, 0, event);
}
int SDL_WaitEventTimeout(SDL_Event* event, int timeout) {
    // 0 is also SDL's answer for a timeout, but without the library it comes back at once, so the
    // call does not pace a loop then.
    return call<&SDL_WaitEventTimeout>(__func__, 0, event, timeout);
}
int SDL_PushEvent(SDL_Event* event) {
    return call<&SDL_PushEvent>(__func__, -1, event);
}
void SDL_StartTextInput(void) {
    run<&SDL_StartTextInput>(__func__);
}
SDL_Window* SDL_GetKeyboardFocus(void) {
    return call<&SDL_GetKeyboardFocus>(__func__, nullptr);
}
SDL_Keymod SDL_GetModState(void) {
    // SDL_Keymod is an enum, and C++ does not convert a plain 0 to it, so the enumerator is
    // needed; the same goes for SDL_SCANCODE_UNKNOWN below.
    return call<&SDL_GetModState>(__func__, KMOD_NONE);
}
const char* SDL_GetScancodeName(SDL_Scancode scancode) {
    return call<&SDL_GetScancodeName>(__func__, "", scancode);
}
SDL_Scancode SDL_GetScancodeFromName(const char* name) {
    return call<&SDL_GetScancodeFromName>(__func__, SDL_SCANCODE_UNKNOWN, name);
}
SDL_Scancode SDL_GetScancodeFromKey(SDL_Keycode key) {
    return call<&SDL_GetScancodeFromKey>(__func__, SDL_SCANCODE_UNKNOWN, key);
}
SDL_Keycode SDL_GetKeyFromScancode(SDL_Scancode scancode) {
    return call<&SDL_GetKeyFromScancode>(__func__, SDLK_UNKNOWN, scancode);
}
const char* SDL_GetKeyName(SDL_Keycode key) {
    return call<&SDL_GetKeyName>(__func__, "", key);
}
SDL_Window* SDL_GetMouseFocus(void) {
    return call<&SDL_GetMouseFocus>(__func__, nullptr);
}
Uint32 SDL_GetMouseState(int* x, int* y) {
    return call<&SDL_GetMouseState>(__func__, 0, x, y);
}
Uint32 SDL_GetGlobalMouseState(int* x, int* y) {
    return call<&SDL_GetGlobalMouseState>(__func__, 0, x, y);
}
void SDL_WarpMouseInWindow(SDL_Window* window, int x, int y) {
    run<&SDL_WarpMouseInWindow>(__func__, window, x, y);
}
int SDL_CaptureMouse(SDL_bool enabled) {
    return call<&SDL_CaptureMouse>(__func__, -1, enabled);
}
SDL_Cursor* SDL_CreateSystemCursor(SDL_SystemCursor id) {
    return call<&SDL_CreateSystemCursor>(__func__, nullptr, id);
}
void SDL_SetCursor(SDL_Cursor* cursor) {
    run<&SDL_SetCursor>(__func__, cursor);
}
void SDL_FreeCursor(SDL_Cursor* cursor) {
    run<&SDL_FreeCursor>(__func__, cursor);
}
int SDL_ShowCursor(int toggle) {
    return call<&SDL_ShowCursor>(__func__, -1, toggle);
}
char* SDL_GetClipboardText(void) {
    // SDL returns an allocated string, to be released with SDL_free; nullptr comes back without
    // the library, so check before reading it.
    return call<&SDL_GetClipboardText>(__func__, nullptr);
}
int SDL_SetClipboardText(const char* text) {
    return call<&SDL_SetClipboardText>(__func__, -1, text);
}

// ---- gamepads -----------------------------------------------------------------------

int SDL_NumJoysticks(void) {
    return call<&SDL_NumJoysticks>(__func__, -1);
}
SDL_JoystickID SDL_JoystickGetDeviceInstanceID(int device_index) {
    // Takes a position in the current device list, which shifts as pads come and go; the instance
    // ID it returns stays with one connected device. SDL uses -1 for an invalid ID.
    return call<&SDL_JoystickGetDeviceInstanceID>(__func__, -1, device_index);
}
SDL_JoystickID SDL_JoystickInstanceID(SDL_Joystick* joystick) {
    return call<&SDL_JoystickInstanceID>(__func__, -1, joystick);
}
SDL_bool SDL_IsGameController(int joystick_index) {
    return call<&SDL_IsGameController>(__func__, SDL_FALSE, joystick_index);
}
SDL_GameController* SDL_GameControllerOpen(int joystick_index) {
    return call<&SDL_GameControllerOpen>(__func__, nullptr, joystick_index);
}
void SDL_GameControllerClose(SDL_GameController* gamecontroller) {
    run<&SDL_GameControllerClose>(__func__, gamecontroller);
}
SDL_GameController* SDL_GameControllerFromInstanceID(SDL_JoystickID joyid) {
    return call<&SDL_GameControllerFromInstanceID>(__func__, nullptr, joyid);
}
SDL_Joystick* SDL_GameControllerGetJoystick(SDL_GameController* gamecontroller) {
    // The joystick belongs to the controller and goes away when that is closed, so it is not
    // closed separately.
    return call<&SDL_GameControllerGetJoystick>(__func__, nullptr, gamecontroller);
}
const char* SDL_GameControllerName(SDL_GameController* gamecontroller) {
    return call<&SDL_GameControllerName>(__func__, "", gamecontroller);
}
Sint16 SDL_GameControllerGetAxis(SDL_GameController* gamecontroller, SDL_GameControllerAxis axis) {
    // 0 is a stick at rest, so a failed read looks like no input.
    return call<&SDL_GameControllerGetAxis>(__func__, 0, gamecontroller, axis);
}
Uint8 SDL_GameControllerGetButton(SDL_GameController* gamecontroller,
                                  SDL_GameControllerButton button) {
    return call<&SDL_GameControllerGetButton>(__func__, 0, gamecontroller, button);
}
int SDL_GameControllerRumble(SDL_GameController* gamecontroller, Uint16 low_frequency_rumble,
                             Uint16 high_frequency_rumble, Uint32 duration_ms) {
    return call<&SDL_GameControllerRumble>(__func__, -1, gamecontroller, low_frequency_rumble,
                                           high_frequency_rumble, duration_ms);
}
int SDL_GameControllerAddMappingsFromRW(SDL_RWops* rw, int freerw) {
    // A non-zero `freerw` makes SDL close `rw` itself. SDL's macro
    // SDL_GameControllerAddMappingsFromFile expands to this call and SDL_RWFromFile, so it needs
    // both forwarders.
    return call<&SDL_GameControllerAddMappingsFromRW>(__func__, -1, rw, freerw);
}
SDL_RWops* SDL_RWFromFile(const char* file, const char* mode) {
    return call<&SDL_RWFromFile>(__func__, nullptr, file, mode);
}

// ---- sound --------------------------------------------------------------------------

SDL_AudioDeviceID SDL_OpenAudioDevice(const char* device, int iscapture,
                                      const SDL_AudioSpec* desired, SDL_AudioSpec* obtained,
                                      int allowed_changes) {
    // 0 is how SDL reports failure here. The ID is unsigned, so -1 would turn into 4294967295 and
    // pass for an open device.
    return call<&SDL_OpenAudioDevice>(__func__, 0, device, iscapture, desired, obtained,
                                      allowed_changes);
}
void SDL_PauseAudioDevice(SDL_AudioDeviceID dev, int pause_on) {
    // SDL opens a device paused: no sound is played until this is called with pause_on 0.
    run<&SDL_PauseAudioDevice>(__func__, dev, pause_on);
}
void SDL_CloseAudioDevice(SDL_AudioDeviceID dev) {
    run<&SDL_CloseAudioDevice>(__func__, dev);
}
const char* SDL_GetCurrentAudioDriver(void) {
    return call<&SDL_GetCurrentAudioDriver>(__func__, "");
}

}  // extern "C"
