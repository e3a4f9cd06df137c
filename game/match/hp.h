#pragma once
// Holds the building health-bar template for the match scene; it does nothing by
// itself.
// The names in this file are the game's own (see CONTRIBUTING.md): keep their spelling.

#include "engine/core/Engine.h"

class hp : public engine::Component {
public:
    engine::Template prb;

    void reflect(engine::Fields& f) override { f.add("prb", prb); }
};
