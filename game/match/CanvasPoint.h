#pragma once
// Puts a popup (a UI template instance) on the match canvas at the screen point of a
// world position: under "Canvas/txt" when the point lies on the canvas "Canvas";
// otherwise the popup stays where its template put it.

#include "engine/core/Engine.h"

// True when the popup was placed.
bool placeOnCanvas(engine::GameObject& popup, engine::Vec3 worldPoint);

// Puts a UI element's pivot at a screen point (reference pixels, origin bottom left).
void setScreenPosition(engine::GameObject& uiElement, engine::Vec2 screenPoint);
