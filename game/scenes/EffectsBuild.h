#pragma once
// The small effects scene builders put on things: the experience ring round a car
// and the video-ready sign on a rewarded video button.

#include "engine/core/Scenes.h"

// Adds the ring ("aperture" with its "Image") as a child of `car`, which carries a
// Carinfo. Returns the aperture object.
engine::GameObject* addExperienceRing(engine::SceneBuilder& b, engine::GameObject* car);

// Puts a spinning Loadingsign on the rewarded video button `videoButton` (an object
// with a ui::Button): the button works only while a video is ready. One line a
// button for the screens that offer videos. Returns the sign.
engine::GameObject* addLoadingsign(engine::SceneBuilder& b, engine::GameObject* videoButton);
