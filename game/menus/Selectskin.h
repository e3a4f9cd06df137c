#pragma once
// One entry of the skin gallery, named after its skin number plus one ("1" for skin
// 0). A locked entry shows its "bg/lock" picture and ignores presses; an unlocked one
// chooses its skin, moves the shared selection marker onto itself and has the main
// menu show the car.

#include "engine/core/Engine.h"

namespace engine::ui {
class Button;
}

class Selectskin : public engine::Component {
public:
    bool activation = false;                    // owned, can be chosen
    engine::Handle<engine::ui::Button> button;  // found on the entry
    engine::Handle<engine::GameObject> select;  // the shared marker

    static constexpr engine::Vec2 kMarkerAt{96.0f, -64.0f};

    void Start() override;
    void OnDestroy() override;
    void setactivation();
    void changeskin();
    // Moves the shared marker (the tick of the car being driven) onto this entry.
    void placeMarker();
    void reflect(engine::Fields& f) override;
};
