#pragma once
// The reference screen (ReferenceScreen.h) fitted into a window of another shape:
// scaled to the largest size that fits, centred, with bars on the remaining sides.

#include <algorithm>

#include "engine/core/Math.h"
#include "engine/core/ReferenceScreen.h"

namespace engine {

struct Letterbox {
    // The reference screen's place in the window, origin bottom left, in the unit of
    // the size it was fitted to (window points for input, drawable pixels for GL).
    float x = 0.0f, y = 0.0f, width = kReferenceWidth, height = kReferenceHeight;

    static Letterbox fit(Vec2 windowSize) {
        const float scale =
            std::min(windowSize.x / kReferenceWidth, windowSize.y / kReferenceHeight);
        Letterbox box;
        box.width = kReferenceWidth * scale;
        box.height = kReferenceHeight * scale;
        box.x = (windowSize.x - box.width) * 0.5f;
        box.y = (windowSize.y - box.height) * 0.5f;
        return box;
    }

    float scale() const { return width / kReferenceWidth; }

    // A window point with the origin at the top left (as windowing systems report
    // them) to reference-screen pixels, origin bottom left. Points in the bars map
    // outside the reference screen.
    Vec2 toReference(Vec2 windowPoint, float windowHeight) const {
        const Vec2 fromBottom(windowPoint.x, windowHeight - windowPoint.y);
        return {(fromBottom.x - x) / width * kReferenceWidth,
                (fromBottom.y - y) / height * kReferenceHeight};
    }
    // Reference-screen pixels to window units, origin bottom left.
    Vec2 fromReference(Vec2 reference) const {
        return {x + reference.x / kReferenceWidth * width,
                y + reference.y / kReferenceHeight * height};
    }
};

}  // namespace engine
