#pragma once
// What the car-against-car rule asks of a rival that loses: whether its wreck is
// already flying (it is not destroyed twice), and to send it flying from the car that
// won. The rivals' driving (CarAi) does both; the rule finds it on the loser as this
// face, so the car stats need not know how rivals drive.

namespace engine {
class GameObject;
}

class WreckFlight {
public:
    // Flung away from the car `go`; the wreck explodes shortly after and disappears.
    virtual void deadanim(engine::GameObject* go) = 0;
    // Between deadanim and the wreck being hidden.
    virtual bool dying() const = 0;

protected:
    ~WreckFlight() = default;
};
