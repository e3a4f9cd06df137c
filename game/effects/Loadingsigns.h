#pragma once
// A marker the menu scenes carry on the group of video-ready signs; it has no
// behaviour of its own (each sign is a Loadingsign).

#include "engine/core/Engine.h"

class Loadingsigns : public engine::Component {};
