#pragma once
// The debug view (F2 in the window): the renderer's debug lines (colliders, triggers,
// the walkable mesh, agents' paths and destinations) drawn as lines over the frame,
// seen through the main camera. Drawn with the immediate-mode GUI, so the lines lie
// over the scene and the UI, never hidden; private to the window.

#include "engine/core/DebugDraw.h"
#include "engine/render/FramePlan.h"
#include "engine/render/Letterbox.h"

namespace engine {

class DebugView {
public:
    // Draws `lines` as `pass` sees them; `guiFrame` is the reference screen's place in
    // the window in GUI units and `windowHeight` the window's height in them. Call
    // between the GUI's new frame and render.
    static void draw(const DebugLines& lines, const CameraPass& pass, const Letterbox& guiFrame,
                     float windowHeight);
};

}  // namespace engine
