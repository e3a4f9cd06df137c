#pragma once
// The local date the game plays on, which tests and scripts can set.

#include <optional>
#include <string_view>

#include "engine/core/Date.h"

namespace engine {

class Clock {
public:
    // The local date: the current engine's when it has one set (Engine::Options::today,
    // or set while it is current), with no engine running the one set then, else the
    // machine's.
    static Date today();
    // Sets the current engine's date, or with no engine running the process's.
    static void setToday(std::optional<Date> date);
    // Parses "YYYY-MM-DD" of a day that exists (2028-02-29 does, 2026-02-29 and
    // 2100-02-29 do not).
    static std::optional<Date> parse(std::string_view text);
};

}  // namespace engine
