#pragma once
// The placement of a UI element inside its parent's rectangle.
//
// Anchors (0..1 of the parent's rectangle) pick the reference point or, when min and
// max differ, the stretch region; sizeDelta adds to the anchored size; pivot (0..1 of
// the element) is the point that anchoredPosition places, relative to the anchors'
// reference point, and the point the element scales and rotates about. Scale and the
// z rotation come from the object's own Transform (localScale, localRotation).
//
// The Transform's localPosition follows the rectangle: it is the pivot's position
// relative to the parent's pivot, in reference pixels. Setting either anchoredPosition
// or the Transform's localPosition moves the element; when both change before the next
// layout, anchoredPosition wins.
//
// Computed values (rect, screen corners) are those of the latest layout: the UI lays
// everything out twice a frame, and refresh() lays out one element now.

#include <array>

#include "engine/core/Math.h"
#include "engine/ui/UiBehaviour.h"

namespace engine::ui {

struct UiRect {
    Vec2 min{0.0f}, max{0.0f};
    Vec2 size() const { return max - min; }
    Vec2 center() const { return (min + max) * 0.5f; }
    bool contains(Vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
};

// Where an element sits: its rectangle in its own space (pivot at the origin) and the
// matrix from that space to reference-screen pixels.
struct UiFrame {
    UiRect rect;
    Mat4 toScreen{1.0f};
};

class RectTransform final : public UiBehaviour {
public:
    UiKind uiKind() const override { return UiKind::Rect; }

    Vec2 anchorMin{0.5f};
    Vec2 anchorMax{0.5f};
    Vec2 pivot{0.5f};
    Vec2 anchoredPosition{0.0f};
    Vec2 sizeDelta{100.0f, 100.0f};

    // Shortcuts for builders.
    void setAnchors(Vec2 min, Vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    // Covers the parent exactly (anchors 0..1, no size delta, centred).
    void stretchToParent();

    // ---- computed ------------------------------------------------------------------
    // The rectangle in the element's own space, the pivot at the origin.
    const UiRect& rect() const { return m_frame.rect; }
    const Mat4& localToScreen() const { return m_frame.toScreen; }
    // Its inverse, worked out again only when the layout has moved the element.
    const Mat4& screenToLocal() const;
    // Corners in reference-screen pixels: bottom left, top left, top right, bottom right.
    std::array<Vec2, 4> screenCorners() const;
    // Screen-aligned bounds of the corners.
    UiRect screenRect() const;
    Vec2 screenCenter() const;
    // Whether the latest layout placed this element under a shown canvas.
    bool laidOut() const { return m_onCanvas; }

    // Lays this element (and the chain above it) out now. False when it is not under a
    // shown canvas.
    bool refresh();

    void Awake() override;
    void reflect(Fields& f) override;

private:
    friend UiFrame layoutElement(const UiFrame& parent, GameObject& object, RectTransform* rect);
    friend void markOffCanvas(RectTransform& rect);

    UiFrame m_frame;
    bool m_onCanvas = false;
    bool m_synced = false;
    Vec2 m_syncedAnchored{0.0f};
    Vec2 m_syncedLocal{0.0f};
    mutable bool m_inverseValid = false;
    mutable Mat4 m_inverseOf{1.0f};  // the localToScreen that m_inverse inverts
    mutable Mat4 m_inverse{1.0f};
};

// The frame of a root canvas: the whole reference screen, pivot in the middle.
UiFrame canvasFrame();

// Lays out one object inside its parent's frame. `rect` may be nullptr: an object
// without a RectTransform covers its parent's rectangle, moved by its Transform.
UiFrame layoutElement(const UiFrame& parent, GameObject& object, RectTransform* rect);
void markOffCanvas(RectTransform& rect);

// Maps a point of an element's own space to the screen and back.
Vec2 toScreen(const Mat4& m, Vec2 local);

}  // namespace engine::ui
