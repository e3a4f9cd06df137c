/*
 * Answers which day it is, from the date set in the current run's storage or else the machine's
 * local calendar, and turns date text into a checked day.
 */
#include "engine/core/Clock.h"

#include <cstdio>
#include <ctime>
#include <string>

#include "engine/core/RunStorage.h"

namespace engine {

Date Clock::today() {
    if (const auto& set = RunStorage::current().today) return *set;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

void Clock::setToday(std::optional<Date> date) {
    // An empty date removes the override, so today() reads the machine's clock again.
    RunStorage::current().today = date;
}

std::optional<Date> Clock::parse(std::string_view text) {
    int y = 0, m = 0, d = 0;
    char tail = 0;
    const std::string s(text);
    // The %c catches trailing text: "2026-01-05x" converts four items, not three, and is refused.
    if (std::sscanf(s.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) != 3) return std::nullopt;
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m < 1 || m > 12 || d < 1) return std::nullopt;
    // The Gregorian leap years: every fourth, but of the centuries only every fourth.
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (d > kDays[m - 1] + (m == 2 && leap ? 1 : 0)) return std::nullopt;
    return Date{y, m, d};
}

}  // namespace engine
