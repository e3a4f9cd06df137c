#pragma once
// The renderer: each drawn frame it plans what the shown cameras see (FramePlan),
// hands the plan to its backend, and keeps the frame's draw-call and triangle counts.
//
// The retained UI's draw list comes in through setOverlaySource and is drawn over the
// 3D scene, scaled onto the letterboxed reference screen. The debug view's lines come
// in through setDebugDrawSource; the window draws them over the frame.

#include <functional>
#include <memory>

#include "engine/core/DebugDraw.h"
#include "engine/core/Engine.h"
#include "engine/render/FramePlan.h"
#include "engine/render/Letterbox.h"
#include "engine/render/RenderBackend.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

class Renderer : public Subsystem {
public:
    const char* name() const override { return "render"; }

    // Adds a renderer (no backend yet) to `engine` and returns it; an engine that has
    // one already keeps it.
    static Renderer& install(Engine& engine);
    // The current engine's renderer, or nullptr (headless runs have none).
    static Renderer* get();

    // Called once a frame for the UI to draw over the scene; may return nullptr.
    void setOverlaySource(std::function<const ui::UiDrawList*()> source) {
        m_overlaySource = std::move(source);
    }
    // The debug view (F2): while it is on, each rendered frame asks the source to emit
    // what it has to show into debugLines(); while it is off nobody is asked, so the
    // view costs nothing.
    void setDebugDrawSource(std::function<void(DebugDraw&)> source) {
        m_debugDrawSource = std::move(source);
    }
    void setDebugDrawOn(bool on) { m_debugDrawOn = on; }
    bool debugDrawOn() const { return m_debugDrawOn; }
    // The last rendered frame's debug lines (empty while the view is off).
    const DebugLines& debugLines() const { return m_debugLines; }

    void setBackend(std::unique_ptr<RenderBackend> backend) { m_backend = std::move(backend); }
    // The fraction of the drawable's width and height the 3D scene is drawn at (see
    // RenderBackend::setSceneScale), from the next rendered frame on; 1 at first.
    void setSceneScale(float fraction) { m_sceneScale = fraction; }
    float sceneScale() const { return m_sceneScale; }
    bool hasBackend() const { return m_backend != nullptr; }

    // Plans the frame for the current world and draws it into a drawable of that many
    // pixels (without a backend: plans only).
    void render(Vec2 drawableSize);

    // The last rendered frame's counts; the window adds the immediate-mode GUI's.
    const RenderStats& stats() const { return m_stats; }
    void addGuiStats(int drawCalls, std::int64_t triangles) {
        m_stats.drawCalls += drawCalls;
        m_stats.triangles += triangles;
    }
    const FramePlan& plan() const { return m_plan; }

    // Drawing between steps (PoseHistory.h): keepPoses() at the start of the last step
    // before a displayed frame, then setBlend() with how far the frame is past that
    // step's start, 0 to 1. A renderer never told draws every pose as it is.
    void keepPoses();
    void setBlend(float blend) { m_blend = blend; }
    float blend() const { return m_blend; }
    // Where the reference screen sits in the drawable, in pixels.
    const Letterbox& letterbox() const { return m_letterbox; }

private:
    std::function<const ui::UiDrawList*()> m_overlaySource;
    std::function<void(DebugDraw&)> m_debugDrawSource;
    DebugLines m_debugLines;
    bool m_debugDrawOn = false;
    std::unique_ptr<RenderBackend> m_backend;
    FramePlan m_plan;
    PoseHistory m_poses;
    float m_blend = 1.0f;
    float m_sceneScale = 1.0f;
    RenderStats m_stats;
    Letterbox m_letterbox;
};

}  // namespace engine
