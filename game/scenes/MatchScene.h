#pragma once
// The match scene "SA_Demo" and the templates its cars use ("baozha", "levelup",
// "leveluptxt").

#include "engine/core/Scenes.h"

// Registers the scene and its templates by name.
void registerMatchScene();

// The scene settings of a match, in one place.
struct MatchSettings {
    static constexpr float kCameraHeight = 34.0f;     // above the car, at level 1
    static constexpr float kCameraBehind = 24.0f;     // behind the car, at level 1
    static constexpr float kCameraFov = 50.0f;        // vertical, degrees
    static constexpr float kJoystickRadius = 120.0f;  // maxdis, reference pixels
    static constexpr int kPlayerSpeed = 12;        // world units a second at level 1 (+2 a level)
    static constexpr float kPlayerCarDrag = 4.0f;  // how fast a push-back dies away
};
