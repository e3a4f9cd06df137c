#pragma once
// Pops a label each time its text changes: it jumps to `popScale` and settles back to
// its own size over `seconds` (the big countdown numbers use it).

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"

class TextPulse : public engine::Component {
public:
    float popScale = 1.6f;
    float seconds = 0.35f;

    void Start() override { m_base = transform().localScale(); }
    void Update() override {
        auto* t = getComponent<engine::ui::Text>();
        if (!t) return;
        if (t->text != m_seen) {
            m_seen = t->text;
            m_age = 0.0f;
        }
        m_age += engine::time().unscaledDeltaTime;
        const float k = engine::clamp01(m_age / seconds);
        const float ease = 1.0f - (1.0f - k) * (1.0f - k);
        transform().setLocalScale(m_base * engine::lerp(popScale, 1.0f, ease));
    }
    void reflect(engine::Fields& f) override {
        f.add("popScale", popScale).add("seconds", seconds);
    }

private:
    std::string m_seen;
    float m_age = 1e9f;
    engine::Vec3 m_base{1.0f};
};
