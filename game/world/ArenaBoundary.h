#pragma once
// Keeps the cars inside the arena. Cars are driven by their transforms, so a wall
// collider alone would not stop them; every frame, after the physics steps, any car
// (the object tagged "Player" and those tagged "car") that has crossed the line is put
// back on it. The cars are found once: a match never makes new ones.
//
// Only the coordinate that crossed is put back, so a car pressing on the barrier at a
// slant keeps its motion along it: it slides, as against any wall (PlayerC.h).

#include <vector>

#include "engine/core/Engine.h"

class ArenaBoundary : public engine::Component {
public:
    float halfSize = 150.0f;  // world units from the centre, on x and z

    void Start() override;
    void Update() override;
    void reflect(engine::Fields& f) override { f.add("halfSize", halfSize); }

private:
    std::vector<engine::Handle<engine::GameObject>> m_cars;
};
