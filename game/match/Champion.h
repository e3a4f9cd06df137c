#pragma once
// The leader marker: a crown over whichever car has the most experience. Ties go to
// the earlier car in the list (the player's car is first), and while nobody has any
// experience the crown sits on the player's car.
//
// The crown is made a child of the leading car, so it rides and grows with it. The
// behaviour itself lives on an object of its own (`marker` names the crown): when a
// destroyed, hidden rival leads, the crown hides with it, and this object keeps
// watching so the crown moves on as soon as another car overtakes. Without a
// `marker` the behaviour moves its own object.
// The names in this file are the game's own (see CONTRIBUTING.md): keep their spelling.

#include <vector>

#include "engine/core/Engine.h"

class Carinfo;

class Champion : public engine::Component {
public:
    // The player's car first, then the rivals in child order of "Enemyarr".
    std::vector<engine::Handle<Carinfo>> carinfolist;
    engine::Handle<engine::GameObject> marker;  // the crown; none: this object

    // Where the crown floats, in the leading car's space.
    static constexpr engine::Vec3 kAboveCar{0.0f, 6.0f, 0.0f};

    void Start() override;
    void Update() override;
    void reflect(engine::Fields& f) override;

    // The index into carinfolist of the leading car.
    std::size_t leader() const;
};
