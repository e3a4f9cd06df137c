#pragma once
// Floats a UI popup upward and fades it out over its life, with a little pop in
// scale at the start ("LEVEL UP!", "+ 3", "KILL10"). The object removes itself at
// the end (with a Lifetime on the same object) or is removed by whoever made it.

#include <vector>

#include "engine/core/Engine.h"

namespace engine::ui {
class Graphic;
}

class PopupRise : public engine::Component {
public:
    float seconds = 1.2f;    // whole life
    float rise = 140.0f;     // reference pixels upward over the life
    float popScale = 1.35f;  // scale at the peak of the pop

    void Start() override;
    void Update() override;
    void reflect(engine::Fields& f) override {
        f.add("seconds", seconds).add("rise", rise).add("popScale", popScale);
    }

private:
    float m_age = 0.0f;
    engine::Vec3 m_start{0.0f};
    // The pictures and texts it fades, hidden ones too: the popup as built, listed at
    // Start (a popup is not added to while it rises).
    std::vector<engine::Handle<engine::ui::Graphic>> m_graphics;
};
