#pragma once
// Where the GUI is drawing this frame; set by the window around the OnGUI pass so
// the gui:: calls can place reference-screen rectangles. Private to engine/render.

#include "engine/render/Letterbox.h"

namespace engine::gui {

struct GuiFrame {
    bool active = false;       // between the GUI's new frame and its render
    Letterbox box;             // in window points
    float windowHeight = 0.0f; // window points

    static GuiFrame& current() {
        static GuiFrame frame;
        return frame;
    }
};

}  // namespace engine::gui
