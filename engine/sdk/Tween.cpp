/*
 * Moves an object by a vector over a time: moveBy() adds a MoveTween and fills it in, and its
 * Update() then applies the eased move in steps until the share reaches 1.
 */
#include "engine/sdk/Tween.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

float tweenEase(TweenEase ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case TweenEase::Linear:
            return t;
        case TweenEase::OutQuad:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case TweenEase::InOutQuad:
            return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    }
    return t;
}

void MoveTween::Update() {
    elapsed += time().deltaTime;
    const float share = seconds > 0.0f ? tweenEase(ease, elapsed / seconds) : 1.0f;
    // Only the share gained since the last frame is added. With OutQuad, shares of 0.4375 at a
    // quarter of the time and 0.75 at half make the second step 0.3125 of delta.
    const Vec3 step = delta * (share - m_done);
    m_done = share;
    Transform& t = transform();
    if (space == TweenSpace::World)
        t.setPosition(t.position() + step);
    else
        t.setLocalPosition(t.localPosition() + step);
    if (share >= 1.0f) destroy(this);
}

void MoveTween::reflect(Fields& f) {
    f.add("delta", delta).add("seconds", seconds).add("elapsed", elapsed);
}

MoveTween* Tween::moveBy(GameObject& object, Vec3 delta, float seconds, TweenSpace space,
                         TweenEase ease) {
    auto* tween = object.addComponent<MoveTween>();
    tween->delta = delta;
    tween->seconds = seconds;
    tween->space = space;
    tween->ease = ease;
    return tween;
}

}  // namespace engine
