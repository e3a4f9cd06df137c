#pragma once
// Platform-side partner classes, reached by class name with one static start-up
// call taking a key. The desktop has one simulated partner class, registered under
// the name the build gives it; the call is recorded, and the key is never logged.

#include <string>
#include <string_view>

namespace engine {

class Partner {
public:
    // The class name the simulated partner answers to.
    static void registerClass(std::string className);
    // The static onCreate(key) of the named class. False when no such class exists
    // (logged once per name); the game does not look at the result.
    static bool onCreate(std::string_view className, std::string_view key);
    // Calls that reached the partner class, and the length of the last key (tests).
    static int calls();
    static std::size_t lastKeyLength();
};

}  // namespace engine
