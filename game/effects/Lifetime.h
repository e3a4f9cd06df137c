#pragma once
// Removes its object a fixed time after it was shown: popups and one-off effects
// made from templates clean up after themselves with it.

#include "engine/core/Engine.h"

class Lifetime : public engine::Component {
public:
    float seconds = 1.0f;

    void Start() override { engine::destroy(&gameObject(), seconds); }
    void reflect(engine::Fields& f) override { f.add("seconds", seconds); }
};
