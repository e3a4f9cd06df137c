#pragma once
// A day of the local calendar (Clock::today).

namespace engine {

struct Date {
    int year = 1970;
    int month = 1;  // 1 to 12
    int day = 1;    // 1 to 31
    friend bool operator==(const Date&, const Date&) = default;
};

}  // namespace engine
