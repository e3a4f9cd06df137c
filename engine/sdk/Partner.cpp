#include "engine/sdk/Partner.h"

#include <set>

#include "engine/core/Log.h"
#include "engine/sdk/SdkSystem.h"

namespace engine {
namespace {
using Names = std::set<std::string, std::less<>>;

// The platform's partner classes are part of the build, registered once a process
// (with the game's content), not part of one run.
Names& registeredClasses() {
    static Names classes;
    return classes;
}

struct PartnerState {
    Names missingLogged;
    int calls = 0;
    std::size_t keyLength = 0;
};
PartnerState& state() {
    return SdkSystem::current().service<PartnerState>();
}
}  // namespace

void Partner::registerClass(std::string className) {
    registeredClasses().insert(std::move(className));
}

bool Partner::onCreate(std::string_view className, std::string_view key) {
    PartnerState& s = state();
    if (!registeredClasses().contains(className)) {
        if (s.missingLogged.emplace(className).second)
            logWarning("partner", "no partner class named \"{}\" on this platform", className);
        return false;
    }
    ++s.calls;
    s.keyLength = key.size();
    logInfo("partner", "{} started", className);
    return true;
}

int Partner::calls() {
    return state().calls;
}
std::size_t Partner::lastKeyLength() {
    return state().keyLength;
}

}  // namespace engine
