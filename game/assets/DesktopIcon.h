#pragma once
// The game's own icon on the desktop (the menu entry's and the window's; the UI's
// icons are GameIcons): a red derby car with the leader's gold crown above it, on an
// evening-blue rounded square. Drawn by code at any size: the build writes the menu
// entry's 64, 128 and 256 px PNGs from it, and the window shows it at run time, so
// the two can never drift apart and the repository holds no picture file.

#include <cstdint>
#include <vector>

struct DesktopIcon {
    int size = 0;                    // pixels, square
    std::vector<std::uint8_t> rgba;  // straight alpha, row 0 at the top
};

// Draws the icon `size` pixels square (16 to 1024). Each pixel averages a 4 x 4 grid
// of samples, so edges are smooth at 64 px; the corners outside the rounded square
// are transparent. The same size always gives the same bytes.
DesktopIcon drawDesktopIcon(int size);
