#pragma once
// Holds the building health-bar template for the match scene; it does nothing by
// itself.

#include "engine/core/Engine.h"

class hp : public engine::Component {
public:
    engine::Template prb;

    void reflect(engine::Fields& f) override { f.add("prb", prb); }
};
