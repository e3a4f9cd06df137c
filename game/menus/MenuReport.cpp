#include "game/menus/MenuReport.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "game/progress/Playerinfo.h"

namespace {
std::map<std::string, int>& tally() {
    static std::map<std::string, int> counts;
    return counts;
}
}  // namespace

void menuReport(std::string_view prefix) {
    menuReportText(fmt::format("{}{}", prefix, Playerinfo::Instance().playidx), prefix);
}

void menuReportText(const std::string& text, std::string_view prefix) {
    ++tally()[std::string(prefix)];
    // The analytics services take the text from here once they are part of the game;
    // until then the engine's log keeps it, so a script's `log` can read it.
    engine::logInfo("analytics", "{}", text);
}

const std::map<std::string, int>& menuReportTally() {
    return tally();
}

void resetMenuReportTally() {
    tally().clear();
}
