#pragma once
// Makes the one start-up call into the platform-side partner class before its first
// frame: its static onCreate with the game's partner key (both build settings). The
// outcome is not looked at; nothing happens afterwards.

#include "engine/core/Component.h"

class PartnerHook : public engine::Component {
public:
    void Start() override;
};
