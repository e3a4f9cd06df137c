#pragma once
// One row of the match ranking: a driver's name and experience.
// The names in this file are the game's own (see CONTRIBUTING.md): keep their spelling.

#include <string>

struct range {
    std::string name;
    int value = 0;
};
