#pragma once
// Where a file that cannot be used is kept aside: `wanted` itself, or, when an earlier
// copy already has that name, the first of "wanted.2", "wanted.3", ... that is free.
// A second damage never replaces the copy kept from the first: each may hold the only
// record of what a player had.

#include <filesystem>
#include <string>
#include <system_error>

namespace engine {

inline std::filesystem::path asidePath(const std::filesystem::path& wanted) {
    std::error_code ec;
    if (!std::filesystem::exists(wanted, ec)) return wanted;
    for (int n = 2;; ++n) {
        std::filesystem::path next = wanted;
        next += ".";
        next += std::to_string(n);
        if (!std::filesystem::exists(next, ec)) return next;
    }
}

}  // namespace engine
