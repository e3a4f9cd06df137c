// Fuzz target: the save line. Any bytes must load without a crash, and what a load
// makes of them is a fixed point: its save line loads again without damage and saves
// as the same line. A save that could not be read back would lose the player's
// progress at the next start.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Storage.h"
#include "game/progress/Playerinfo.h"

namespace {

[[noreturn]] void broken(const char* what, std::string_view first, std::string_view second) {
    std::fprintf(stderr, "save line round trip broken: %s\n  first:  %s\n  second: %s\n", what,
                 engine::escapeControl(first).c_str(), engine::escapeControl(second).c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        engine::Log::setStderrEnabled(false);
        engine::Clock::setToday(engine::Date{2024, 5, 14});
        return true;
    }();
    (void)ready;

    Playerinfo& p = Playerinfo::Instance();
    Playerinfo::resetForTests();
    (void)p.loadSaveLine(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::string first = p.saveLine();

    Playerinfo::resetForTests();
    if (!p.loadSaveLine(first)) broken("the saved line does not load cleanly", first, "");
    const std::string second = p.saveLine();
    if (second != first) broken("load, save, load, save changed the line", first, second);

    (void)engine::Log::takeCaptured();
    return 0;
}
