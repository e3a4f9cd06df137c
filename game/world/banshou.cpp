#include "game/world/banshou.h"

#include "engine/core/FrameSteps.h"
#include "engine/physics/Collider.h"
#include "game/SceneNames.h"

void banshou::Awake() {
    roster.join(this);
}

void banshou::OnDestroy() {
    roster.leave(this);
}

void banshou::Update() {
    transform().rotate({0.0f, 0.0f, kSpinPerFrame * engine::FrameSteps::thisFrame()},
                       engine::Space::Self);
}

void banshou::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& o = other.gameObject();
    if (o.name() != names::kPlayerCar && o.name() != names::kRival) return;
    // Two cars (or two colliders of one car) can enter in the same physics step,
    // before the removal at the end of the frame: the pickup pays once.
    if (m_taken) return;
    m_taken = true;
    dead.raise(&o, kAmount, &gameObject());
    engine::destroy(&gameObject());
}
