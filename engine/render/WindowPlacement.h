#pragma once
// Where the game's window opens: pure functions of the displays' usable areas (the
// desktop without its panels and docks, in desktop pixels), so the rules can be
// tested without a display.

#include <vector>

#include "engine/core/DesktopSettings.h"

namespace engine {

struct DisplayArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Room kept above the window inside the usable area for its title bar, which the
// window's size does not include.
inline constexpr int kWindowTitleRoom = 32;

// A window of `width` x `height` (the game's portrait shape) centred in `area`, scaled
// down keeping its shape when it does not fit with its title bar (a 540 x 960 window
// on a 1366 x 768 screen), never up.
WindowPlace fitWindow(const DisplayArea& area, int width, int height);

// The place the player left the window at, made to fit the displays there are now:
// it stays on the display it overlaps most (the first display when it overlaps
// none, say after a monitor was unplugged), shrunk keeping its shape if it is larger
// than that display, and moved just enough to lie inside it with its title bar.
// With no display at all it is returned as it was.
WindowPlace placeWindow(const WindowPlace& remembered, const std::vector<DisplayArea>& displays);

}  // namespace engine
