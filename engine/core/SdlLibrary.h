#pragma once
// The SDL library, opened on first use.
//
// The game never links libSDL2: every SDL function it calls is defined by the engine
// with SDL's own name and signature (SdlFunctions.cpp) and goes to the library's own
// function, looked up the first time it is called. A run that never opens a window, a
// sound device or a gamepad (a headless match, a test) never maps the library and the
// fifty-odd libraries it pulls in (sound servers, X11, Wayland, D-Bus...), which is
// most of what starting the process costs.
//
// When the library cannot be opened (not installed) the reason is logged once and
// every SDL call behaves as SDL does when it fails: SDL_InitSubSystem returns -1 and
// SDL_GetError() gives the reason, so the window reports that it cannot open and the
// sound stays off. A function missing from an older library logs once and fails the
// same way on its own.

namespace engine {

class SdlLibrary {
public:
    // The file opened: "libSDL2-2.0.so.0", or CRUSH_DERBY_SDL_LIBRARY when that is set
    // (another build of SDL, or a name that does not exist to try the game without it).
    static const char* fileName();
    // The address of SDL's function `name`, opening the library on the first call;
    // nullptr when the library or the function is missing (logged once for each).
    static void* function(const char* name);
    // Whether the library is in the process now: opened here, or linked by the program
    // itself (never opens it).
    static bool isOpen();
    // Why the library could not be opened ("" while it has not been tried or opened).
    static const char* failure();
};

}  // namespace engine
