#pragma once
// A marker the scenes carry on debris pieces; it has no behaviour of its own.

#include "engine/core/Engine.h"

class planeFragment : public engine::Component {};
