#pragma once
// The spinning sign on a rewarded video button: while no video is ready it spins,
// shows, and the button ignores presses; from the first physics step after the
// rewarded video broker has a video ready the sign is invisible and the button works.

#include "engine/core/Engine.h"

class RewardedVideoAdScene;
namespace engine::ui {
class Button;
}

class Loadingsign : public engine::Component {
public:
    // The broker whose `loadsucc` the sign shows; taken from Playerinfo before the
    // first frame.
    engine::Handle<::RewardedVideoAdScene> RewardedVideoAdScene;
    engine::Handle<engine::ui::Button>
        button;  // the video button the sign sits on (a scene setting)

    static constexpr float kTurnPerStep = 5.0f;  // degrees about the world axis (0, 0, -1)

    void Start() override;
    void FixedUpdate() override;
    void reflect(engine::Fields& f) override;
};
