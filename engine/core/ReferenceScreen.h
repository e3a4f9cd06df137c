#pragma once
// The reference screen: the one size every screen position is given in (the pointer,
// UI layout, camera projections, the UI's draw list), in pixels with the origin at
// the bottom left. A portrait 1080 x 1920; the window letterboxes it onto whatever
// size it really has.

namespace engine {

inline constexpr float kReferenceWidth = 1080.0f;
inline constexpr float kReferenceHeight = 1920.0f;

}  // namespace engine
