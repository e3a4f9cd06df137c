#pragma once
// The plain class name of a type ("Rigidbody", "Camera"), known at compile time.
// Component types are looked up by this name in scripts, paths ("*Camera") and the
// inspector, so a class needs no registration macro to be found by name.

#include <string_view>

namespace engine {

template <typename T>
constexpr std::string_view typeNameOf() {
    // GCC: "... [with T = engine::Rigidbody; std::string_view = ...]"
    // Clang: "... [T = engine::Rigidbody]"
    constexpr std::string_view fn = __PRETTY_FUNCTION__;
    constexpr std::string_view marker = "T = ";
    constexpr auto begin = fn.find(marker) + marker.size();
    constexpr auto end = fn.find_first_of(";]", begin);
    constexpr std::string_view full = fn.substr(begin, end - begin);
    constexpr auto colon = full.rfind("::");
    return colon == std::string_view::npos ? full : full.substr(colon + 2);
}

}  // namespace engine
