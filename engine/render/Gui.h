#pragma once
// The immediate-mode GUI as game code sees it (the on-screen log console, debug
// panels). Call these only from OnGUI. Rectangles are in reference-screen pixels with
// the origin at the bottom left, like every other screen position in the game.
//
// Always call endWindow() once for each beginWindow(), and endScrollView() once for
// each beginScrollView(), whatever they returned. Headless (no GUI running) every
// call does nothing and returns false.

#include <string_view>

#include "engine/core/Math.h"

namespace engine::gui {

// A window at `rect` (x, y, width, height). False when its contents need no drawing
// (collapsed, or no GUI running).
bool beginWindow(std::string_view title, Vec4 rect);
void endWindow();

// A scrolling region filling `size` (reference pixels; 0 = the rest of the window).
// With stickToBottom it follows new lines while it is scrolled to the bottom.
bool beginScrollView(std::string_view id, Vec2 size = Vec2(0.0f), bool stickToBottom = true);
void endScrollView();
// A scrolling region filling the rest of the window, shown scrolled to
// `scrollPosition` (reference pixels from the top left of its contents). Returns the
// position after this frame's scrolling by the player; keep it and pass it back next
// frame (a different value moves the view there). End it with endScrollView().
Vec2 beginScrollView(Vec2 scrollPosition);

// A line of text, wrapped to the window; `color` is RGBA 0..1.
void label(std::string_view text, Vec4 color = Vec4(1.0f));
// True on the frame the button is clicked.
bool button(std::string_view text);
// Puts the next item on the same line as the previous one.
void sameLine();

// True while the GUI is drawing (inside OnGUI of a windowed run).
bool active();

}  // namespace engine::gui
