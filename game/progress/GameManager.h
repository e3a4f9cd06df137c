#pragma once
// The start-up object that fills the player's record. The first one made survives
// every scene load and, before its first frame, reads the save file into
// Playerinfo (or, on the very first start, loads the new-player line and writes it
// out). A later copy, made when its scene loads again, removes itself at once and
// loads nothing: the load runs once per process.
// The names in this file are the game's own (see CONTRIBUTING.md): keep their spelling.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

class GameManager : public engine::Component {
public:
    // The GameManager that persists; none before the first one is made (and again
    // once it has been destroyed, as at the end of a test's engine).
    static inline engine::Handle<GameManager> instance;

    void Awake() override;
    void Start() override;
};
