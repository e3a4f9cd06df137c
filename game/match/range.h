#pragma once
// One row of the match ranking: a driver's name and experience.

#include <string>

struct range {
    std::string name;
    int value = 0;
};
