#pragma once
// One piece of input as it reached the game through Input's feed functions: what a
// replay records and plays back. Positions are reference-screen pixels (Input.h).

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

struct InputEvent {
    enum class Kind : std::uint8_t {
        PointerDown,
        PointerMove,
        PointerUp,
        Key,         // `text` names the key, `down` says which way
        Stick,       // the gamepad stick, raw (Input applies the dead zone)
        Text,        // typed UTF-8 in `text`
        Background,  // the app went to the background (`down`) or came back
        Marker,      // a driver's action by name (`text`): the demo's autopilot
    };
    Kind kind = Kind::PointerMove;
    Vec2 at{0.0f};
    bool down = false;
    std::string text;

    bool operator==(const InputEvent&) const = default;
};

// The marker a scene loaded between frames leaves: "scene " and the scene's name.
inline constexpr std::string_view kSceneMarker = "scene ";

// Hears what the devices (or a driver between frames) feed into Input. Input calls
// step() at the start of each of the game's steps, so the events heard since the last
// step() are exactly those that step sees first.
class InputListener {
public:
    virtual ~InputListener() = default;
    virtual void heard(const InputEvent& event) = 0;
    virtual void step() = 0;
};

}  // namespace engine
