#pragma once
// A card case button of the card panel, of one quality ("red", "yellow" or "blue").
// Pressed with a key in hand it spends the key and the case; cases pay out nothing
// yet.

#include <string>

#include "engine/core/Engine.h"

class Cardview;

class Cases : public engine::Component {
public:
    std::string quality;
    engine::Handle<Cardview> cardview;

    void Start() override;
    void func();
    void reflect(engine::Fields& f) override;
};
