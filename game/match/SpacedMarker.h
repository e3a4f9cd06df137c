#pragma once
// A screen marker that a MarkerSpacing layer (its parent) spreads: it places itself
// each frame by its own rule, then says where and when, and the layer moves the
// drawn marker once every marker under it has done so. The rivals' markers (`sign`)
// are the game's ones; the layer knows them only through this.

#include <cstdint>

#include "engine/core/Engine.h"

class SpacedMarker : public engine::Component {
public:
    // Whether the latest update put the marker on the screen edge (only those are
    // spread).
    virtual bool offScreen() const = 0;
    // Where the latest update put it by its own rule (reference screen px, origin
    // bottom left), before any spreading.
    virtual engine::Vec2 markerPoint() const = 0;
    // The frame count of the latest update (0 before the first).
    virtual std::uint64_t placedInFrame() const = 0;
    // The drawn marker the layer moves (none: nothing to move).
    virtual engine::GameObject* markerObject() const = 0;
};
