#pragma once
// A text that names keys: it shows `keyboard` while the keyboard, mouse or touch was
// used last and `pad` once the gamepad was, with "{action}" in either replaced by the
// label of the key the action sits on now ("{steer_up}" is "W", or "Z" on a French
// layout). It follows rebinding and the player's switch of device as they happen.
//
// The behaviour sits on the object of the Text it writes.

#include <cstdint>
#include <string>

#include "engine/core/Engine.h"

class KeyPrompt : public engine::Component {
public:
    std::string keyboard;  // e.g. "Press {pause} to go on"
    std::string pad;       // e.g. "Press START to go on"

    void Start() override;
    void Update() override;
    void reflect(engine::Fields& f) override;

    // `line` with each "{action}" replaced by its key's label; an unknown action stays.
    static std::string expand(const std::string& line);

private:
    void show();
    bool m_padShown = false;
    std::uint64_t m_revision = ~std::uint64_t{0};
};
