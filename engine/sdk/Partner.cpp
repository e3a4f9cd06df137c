#include "engine/sdk/Partner.h"

#include <set>

#include "engine/core/Log.h"

namespace engine {
namespace {
struct PartnerState {
    std::set<std::string, std::less<>> classes;
    std::set<std::string, std::less<>> missingLogged;
    int calls = 0;
    std::size_t keyLength = 0;
};
PartnerState& state() {
    static PartnerState s;
    return s;
}
}  // namespace

void Partner::registerClass(std::string className) {
    state().classes.insert(std::move(className));
}

bool Partner::onCreate(std::string_view className, std::string_view key) {
    PartnerState& s = state();
    if (!s.classes.contains(className)) {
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
void Partner::reset() {
    PartnerState& s = state();
    s.calls = 0;
    s.keyLength = 0;
    s.missingLogged.clear();
}

}  // namespace engine
