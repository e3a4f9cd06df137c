/*
 * Works out window rectangles by integer arithmetic on display areas, without calling a window
 * system. Both public functions share one shrinking step that keeps the title strip out of the
 * usable height. One centres a window; the other keeps a remembered place and falls back to
 * centring when no display overlaps it. Size is settled before position, because the position
 * limits depend on the final size.
 */
#include "engine/render/WindowPlacement.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {
namespace {

// The largest size of the same shape as `width` x `height` within the room, or the
// size itself when it fits.
void shrinkToFit(int& width, int& height, int roomWidth, int roomHeight) {
    roomWidth = std::max(1, roomWidth);
    roomHeight = std::max(1, roomHeight);
    if (width <= roomWidth && height <= roomHeight) return;
    // The tighter axis sets the scale for both: 600 x 1200 in a room of 800 x 900 gives k =
    // min(1.33, 0.75), so 450 x 900.
    const double k =
        std::min(static_cast<double>(roomWidth) / width, static_cast<double>(roomHeight) / height);
    width = std::clamp(static_cast<int>(std::floor(width * k)), 1, roomWidth);
    height = std::clamp(static_cast<int>(std::floor(height * k)), 1, roomHeight);
}

std::int64_t overlap(const WindowPlace& w, const DisplayArea& d) {
    const std::int64_t across =
        std::min<std::int64_t>(w.x + w.width, d.x + d.width) - std::max(w.x, d.x);
    const std::int64_t down =
        std::min<std::int64_t>(w.y + w.height, d.y + d.height) - std::max(w.y, d.y);
    // Both extents must be positive, since two negative ones would multiply into a false positive
    // area.
    return across > 0 && down > 0 ? across * down : 0;
}

}  // namespace

WindowPlace fitWindow(const DisplayArea& area, int width, int height) {
    WindowPlace place;
    place.width = std::max(1, width);
    place.height = std::max(1, height);
    shrinkToFit(place.width, place.height, area.width, area.height - kWindowTitleRoom);
    place.x = area.x + (area.width - place.width) / 2;
    const int room = std::max(0, area.height - kWindowTitleRoom - place.height);
    place.y = area.y + kWindowTitleRoom + room / 2;
    return place;
}

WindowPlace placeWindow(const WindowPlace& remembered, const std::vector<DisplayArea>& displays) {
    if (displays.empty()) return remembered;
    const DisplayArea* best = nullptr;
    std::int64_t bestOverlap = 0;
    for (const DisplayArea& d : displays) {
        const std::int64_t o = overlap(remembered, d);
        // The strict comparison keeps the earlier display on a tie and leaves `best` null when
        // nothing overlaps.
        if (o > bestOverlap) {
            bestOverlap = o;
            best = &d;
        }
    }
    if (!best) return fitWindow(displays.front(), remembered.width, remembered.height);
    WindowPlace place = remembered;
    shrinkToFit(place.width, place.height, best->width, best->height - kWindowTitleRoom);
    place.x = std::clamp(place.x, best->x, best->x + best->width - place.width);
    // The upper limit is raised to at least the lower one because std::clamp needs ordered bounds,
    // which an area no taller than the title strip would break.
    place.y =
        std::clamp(place.y, best->y + kWindowTitleRoom,
                   std::max(best->y + kWindowTitleRoom, best->y + best->height - place.height));
    return place;
}

}  // namespace engine
