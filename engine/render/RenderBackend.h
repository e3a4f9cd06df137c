#pragma once
// What draws a frame plan. The GL backend is the real one; with none set the
// renderer plans frames and draws nothing (headless runs, tests).

#include "engine/render/FramePlan.h"
#include "engine/render/Letterbox.h"

namespace engine {

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    // Draws `plan` into a drawable of `drawableSize` pixels with the reference screen
    // at `box` (drawable pixels), and adds what it issued to `stats`.
    virtual void draw(const FramePlan& plan, const Letterbox& box, Vec2 drawableSize,
                      RenderStats& stats) = 0;
    // The 3D passes at this fraction of the drawable's width and height (0 to 1; 1: full
    // resolution), stretched over it; the UI overlay always at full resolution. A
    // backend that cannot scale draws everything at full resolution.
    virtual void setSceneScale(float fraction) { (void)fraction; }
};

}  // namespace engine
