#pragma once
// The experience ring round a car: a radial fill showing how much of the current
// level's experience the car has gained, empty just after a level-up and nearly full
// just before the next. At the top level, where there is no next threshold, the ring
// stays full.
//
// It sits on a child of the car; its child "Image" is the ring.

#include "engine/core/Engine.h"

class Carinfo;
namespace engine::ui {
class Image;
}

class aperture : public engine::Component {
public:
    engine::Handle<Carinfo> carinfo;                  // the parent car's stats
    engine::Handle<engine::ui::Image> apertureimage;  // the ring, drawn with a fill amount

    // The fill for a car at `level` with `exp` experience, 0 to 1.
    static float fillFor(int level, int exp);

    void Start() override;
    void Update() override;
    void reflect(engine::Fields& f) override;
};
