#pragma once
// The command line of crush-derby, parsed once in main().

#include <cstdint>
#include <string>
#include <vector>

#include "engine/sdk/SdkKnobs.h"

struct AppOptions {
    // What the game calls itself: the window's title, and the name of its per-user
    // data folder (~/.local/share/CrushDerby/CrushDerby/).
    std::string windowTitle = "Crush Derby";
    std::string appName = "CrushDerby";

    bool headless = false;
    bool demo = false;  // headless autopilot match with a summary
    int matches = 1;    // demo: matches in a row through the menus
    std::string scene;  // start scene; empty: the splash (or nothing with --script)
    long frames = -1;   // stop after this many frames; -1: run until quit
    std::uint64_t seed = 0x5eed;
    std::string dataDir;           // empty: the per-user data folder
    std::string script;            // automation script
    std::string logLevel = "log";  // log, warning, error
    std::string screenshot;        // PNG written after --frames frames (windowed)
    // Frames a second at most; -1: the display's refresh rate where vsync does not pace
    // the frames; 0: no cap.
    int fpsCap = -1;
    // The window's size; used only when given (sizeGiven), else the remembered one or
    // one that fits the display. Fullscreen, the cap and the anti-aliasing are the
    // settings' (settings.json) when not given.
    int width = 540;
    int height = 960;
    bool sizeGiven = false;
    bool fullscreen = false;
    // Frame profile: a CSV row a frame to this file (empty: none), and the F3 overlay
    // shown from the start.
    std::string profileOut;
    bool profileOverlay = false;
    bool debugDraw = false;    // the F2 debug view shown from the start
    std::string crashForTest;  // hidden: "segv", "abort" or "fpe" crashes the run at start
    int msaa = -1;  // windowed anti-aliasing samples; -1: none on a software renderer, else 4
    // The 3D scene's resolution in percent (--render-scale auto|100); -1: auto.
    int renderScale = -1;
    // Opens the key-binding page over the first scene's canvas that shows one.
    bool keysPage = false;
    // The desktop settings these set (DesktopSettings.h); empty or 0: leave them be.
    std::string language;                     // "en", "es", "de"
    std::string palette;                      // "standard", "blue-orange"
    int uiScale = 0;                          // 100, 125, 150
    engine::SdkKnobValues sdk;                // --sdk: the knobs the simulated services start with
    std::vector<std::string> sdkAssignments;  // the --sdk NAME=VALUE texts, for a replay
    // Replays: the file to record to (empty: the data folder's replays/last.cdr in the
    // window, none headless), the file to play back, and whether to print the final
    // state as JSON at the end.
    std::string record;
    std::string replay;
    bool dump = false;
    bool windowedDemo = false;  // --demo in the window
};
