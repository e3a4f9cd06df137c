#pragma once
// Conversions between screen points and UI rectangles, and the two calls the script
// runner uses to drive the UI the way a player would.
//
// Screen points are reference-screen pixels, origin bottom left. Every function lays
// the element out first, so it sees changes made earlier in the same frame.

#include <optional>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

struct RectPoint {
    Vec2 local{0.0f};     // in the rectangle's own space, pivot at the origin
    bool inside = false;  // the point lies on the rectangle
};

// The screen point in the rectangle's own space. Nothing when the element is not
// under a shown canvas or is scaled flat (no inverse).
std::optional<RectPoint> screenPointToLocalPointInRectangle(RectTransform& rect, Vec2 screenPoint);

// The rectangle's centre on the screen (nothing when it is not under a shown canvas).
std::optional<Vec2> screenCenter(RectTransform& rect);

// The centre of a shown UI element in reference pixels: nothing when the object is
// hidden, has no RectTransform, is not under a shown canvas, or its centre is off
// the screen.
std::optional<Vec2> screenCenterOf(GameObject& object);

// Types into an input field as a player would: focuses it, feeds the text through
// the typed-text path (so the limit applies and onValueChanged fires), then ends
// editing so onEndEdit fires. False when the object has no InputField (or it is
// hidden or not interactable).
bool typeInto(GameObject& inputFieldObject, std::string_view utf8);

}  // namespace engine::ui
