#pragma once
// What draws the gui:: calls. The window sets its immediate-mode GUI here around the
// OnGUI pass and clears it after; with none set (headless runs, outside OnGUI) every
// gui:: call does nothing. Rectangles arrive in reference-screen pixels, origin at the
// bottom left; the backend places them on the window.

#include <string_view>

#include "engine/core/Math.h"

namespace engine::gui {

class Backend {
public:
    virtual ~Backend() = default;
    virtual bool beginWindow(std::string_view title, Vec4 rect) = 0;
    virtual void endWindow() = 0;
    virtual bool beginScrollView(std::string_view id, Vec2 size) = 0;
    // Ends the innermost scroll view, first scrolling to its end when asked.
    virtual void endScrollView(bool stickToBottom) = 0;
    virtual void label(std::string_view text, Vec4 color) = 0;
    virtual bool button(std::string_view text) = 0;
    virtual void sameLine() = 0;
};

// The backend drawing the current GUI pass, or nullptr. Set only by the window.
void setBackend(Backend* backend);

}  // namespace engine::gui
