#pragma once
// Brings a panel's card in each time the panel opens: it rises from a little below
// and grows from `fromScale` to its own size over `seconds` of unscaled time, so it
// also plays on the revive offer, where the match stands still. With the desktop's
// reduced motion on, the card is simply there. "Its own size" is the scale the card
// was built with (grown with the player's text size).

#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"

class PanelPop : public engine::Component {
public:
    float fromScale = 0.82f;
    float rise = 90.0f;  // reference px below its place at the start
    float seconds = 0.22f;

    void OnEnable() override {
        auto* rect = getComponent<engine::ui::RectTransform>();
        if (!m_placed && rect) {
            m_base = rect->anchoredPosition;
            m_baseScale = transform().localScale().x;
            m_placed = true;
        }
        const bool still = engine::Engine::current().settings().reducedMotion;
        m_age = still ? seconds : 0.0f;
        apply(still ? 1.0f : 0.0f);
    }
    void Update() override {
        if (m_age >= seconds) return;
        m_age += engine::time().unscaledDeltaTime;
        apply(engine::clamp01(m_age / seconds));
    }
    void reflect(engine::Fields& f) override {
        f.add("fromScale", fromScale).add("rise", rise).add("seconds", seconds);
    }

private:
    void apply(float k) {
        // Ease out with a touch of overshoot.
        const float t = k - 1.0f;
        const float ease = 1.0f + 2.2f * t * t * t + 1.2f * t * t;
        const float scale = m_baseScale * engine::lerp(fromScale, 1.0f, ease);
        transform().setLocalScale(engine::Vec3(scale, scale, 1.0f));
        if (auto* rect = getComponent<engine::ui::RectTransform>())
            rect->anchoredPosition = m_base + engine::Vec2(0.0f, -rise * (1.0f - ease));
    }

    engine::Vec2 m_base{0.0f};
    float m_baseScale = 1.0f;
    bool m_placed = false;
    float m_age = 1e9f;
};
