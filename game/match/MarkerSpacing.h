#pragma once
// Keeps the off-screen markers of the rivals (`sign`, the children of this layer)
// readable: each marker still sits on the line from the screen centre toward its car,
// but on a frame drawn inside the screen edge, clear of the HUD's top strip (gold,
// clock, settings gear, experience bar) and of the ad banner along the bottom (and of
// a panel shown above it, `keepAbove`), with the whole marker (its arrow too) on the
// screen; markers that would overlap are spread along that frame, the fewest pixels
// from where they wanted to be, keeping their order round it. Corners are left free, so two markers
// on neighbouring edges keep apart too.
//
// The markers place themselves first, each by its own rule (SpacedMarker.h); once the
// last of them has done so in a frame, the layer moves them. Screen points are pixels of
// the 1080 x 1920 reference screen, origin bottom left.

#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"
#include "game/match/SpacedMarker.h"

class MarkerSpacing : public engine::Component {
public:
    float topStrip = 0.0f;     // reserved along the top edge (px)
    float bottomStrip = 0.0f;  // reserved along the bottom edge (px)
    float reach = 100.0f;      // from a marker's centre to its farthest drawn pixel
    float gap = 110.0f;        // least distance between two markers' centres
    // Panels along the bottom (the first match's hint) that the markers keep above
    // while they are shown, as they keep above the banner.
    std::vector<engine::Handle<engine::ui::RectTransform>> keepAbove;

    // The frame the markers' centres keep to.
    struct Frame {
        float left = 0.0f, right = 0.0f, bottom = 0.0f, top = 0.0f;
    };
    Frame frame() const;

    // Where markers that want the points `wanted` (each on the line from `centre`
    // toward its car) go: on `frame`, in the same order round it, no two centres
    // closer than `gap` (nor within gap / sqrt 2 of a corner) as long as the frame has
    // room for them all; beyond that they share it evenly. Pure: the tests call it.
    static std::vector<engine::Vec2> spread(const std::vector<engine::Vec2>& wanted,
                                            engine::Vec2 centre, Frame frame, float gap);

    // Called by every marker after it has placed itself; spreads them once all of
    // them have done so this frame.
    void markerPlaced();

    void reflect(engine::Fields& f) override;

private:
    // The layer's children as last looked at, and the marker each holds (null for a
    // child that is none), in child order: every marker calls markerPlaced() every
    // frame, so the components are looked up again only when the children change.
    std::vector<engine::Handle<engine::GameObject>> m_children;
    std::vector<engine::Handle<SpacedMarker>> m_markers;
    // This frame's off-screen markers and where they want to be, kept between frames
    // so that spreading them allocates nothing.
    std::vector<engine::GameObject*> m_moved;
    std::vector<engine::Vec2> m_wanted;
    void findMarkers();
};
