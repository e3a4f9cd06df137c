/*
 * Position, scale and alpha are all worked out afresh from one age over `seconds` and the place
 * Start kept, so nothing drifts from frame to frame.
 */
#include "game/effects/PopupRise.h"

#include "engine/ui/Graphic.h"

void PopupRise::Start() {
    m_start = transform().localPosition();
    m_graphics.clear();
    for (auto* g : gameObject().getComponentsInChildren<engine::ui::Graphic>(true))
        m_graphics.emplace_back(g);
}

void PopupRise::Update() {
    m_age += engine::time().deltaTime;
    const float t = engine::clamp01(m_age / seconds);
    // Ease out upward; pop up quickly, settle to 1; fade over the last third.
    const float ease = 1.0f - (1.0f - t) * (1.0f - t);
    transform().setLocalPosition(m_start + engine::Vec3(0.0f, rise * ease, 0.0f));
    // With the defaults the scale goes from 0.6 to 1.35 in the first 0.18 s and is back at 1 by
    // 0.42 s.
    const float pop = t < 0.15f ? engine::lerp(0.6f, popScale, t / 0.15f)
                                : engine::lerp(popScale, 1.0f, (t - 0.15f) / 0.2f);
    transform().setLocalScale(engine::Vec3(pop, pop, 1.0f));
    // At t = 0.83 alpha is 0.5.
    const float alpha = t < 0.66f ? 1.0f : 1.0f - (t - 0.66f) / 0.34f;
    for (const auto& handle : m_graphics)
        if (engine::ui::Graphic* g = handle.get()) g->color.a = alpha;
}
