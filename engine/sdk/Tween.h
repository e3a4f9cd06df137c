#pragma once
// The tween package: moves an object by a vector over a time.
//
//   engine::Tween::moveBy(object, {1, 0, 2}, 1.0f);   // world space, ease out
//
// A tween is a component on the moved object: it advances with the frame time (game
// time: a time scale of 0 holds it), adds only its own share of the move each frame,
// so other motion of the object adds to it, and removes itself when done. A tween
// ends when its object goes; while the object is hidden it waits.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class TweenSpace {
    World,  // the object's world position moves by the vector
    Local,  // its local position (in its parent's space) moves by the vector
};

enum class TweenEase {
    Linear,
    OutQuad,  // fast start, gentle stop: the default
    InOutQuad,
};

// The share of the move done at `t` (0..1 of the duration).
float tweenEase(TweenEase ease, float t);

class MoveTween : public Component {
public:
    Vec3 delta{0.0f};
    float seconds = 1.0f;
    TweenSpace space = TweenSpace::World;
    TweenEase ease = TweenEase::OutQuad;
    float elapsed = 0.0f;  // seconds since the start

    void Update() override;
    void reflect(Fields& f) override;

private:
    float m_done = 0.0f;  // share of delta already applied
};

class Tween {
public:
    // Moves `object` by `delta` over `seconds` (0 or less: at once). Returns the tween.
    static MoveTween* moveBy(GameObject& object, Vec3 delta, float seconds,
                             TweenSpace space = TweenSpace::World,
                             TweenEase ease = TweenEase::OutQuad);
};

}  // namespace engine
