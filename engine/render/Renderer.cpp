/*
 * Runs one drawn frame for the current engine: it plans the world with the kept poses and the UI
 * overlay, fits the letterbox, gathers debug lines, then hands the plan to the backend if there is
 * one.
 */
#include "engine/render/Renderer.h"

namespace engine {

Renderer& Renderer::install(Engine& engine) {
    if (Renderer* existing = engine.subsystem<Renderer>()) return *existing;
    return *engine.addSubsystem(std::make_unique<Renderer>());
}

Renderer* Renderer::get() {
    Engine* e = Engine::currentOrNull();
    return e ? e->subsystem<Renderer>() : nullptr;
}

void Renderer::keepPoses() {
    if (Engine* e = Engine::currentOrNull()) m_poses.keep(e->world());
}

void Renderer::render(Vec2 drawableSize) {
    Engine* e = Engine::currentOrNull();
    if (!e) return;
    const ui::UiDrawList* overlay = m_overlaySource ? m_overlaySource() : nullptr;
    buildFramePlan(e->world(), overlay, m_plan,
                   PoseBlend{m_poses.empty() ? nullptr : &m_poses, m_blend});
    m_letterbox = Letterbox::fit(drawableSize);
    // Cleared before the switch is tested, so lines from an earlier frame vanish once the view is
    // off.
    m_debugLines.clear();
    if (m_debugDrawOn && m_debugDrawSource) m_debugDrawSource(m_debugLines);
    if (m_backend) {
        // Only the plan's own counts are carried over. The backend adds the draw calls and
        // triangles it issues, so copying the plan's figures for those as well could count them
        // twice.
        m_stats = {};
        m_stats.instances = m_plan.stats.instances;
        m_stats.particles = m_plan.stats.particles;
        m_stats.shadows = m_plan.stats.shadows;
        m_stats.culled = m_plan.stats.culled;
        m_backend->setSceneScale(m_sceneScale);
        m_backend->draw(m_plan, m_letterbox, drawableSize, m_stats);
    } else {
        // The null path issues nothing; the counts say what a backend would draw.
        m_stats = m_plan.stats;
    }
}

}  // namespace engine
