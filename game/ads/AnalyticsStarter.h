#pragma once
// Starts the analytics service before its first frame. It has no operations of its
// own; a second start-up (the main menu also starts it) changes nothing.

#include "engine/core/Component.h"

class AnalyticsStarter : public engine::Component {
public:
    void Start() override;
};
