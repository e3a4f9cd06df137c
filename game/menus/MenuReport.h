#pragma once
// How the menus and the end-of-match panels tell analytics what the player sees and
// does. An event text is a fixed prefix followed by the play index of the record
// ("Main_Click:Start:" then 17 while playidx is 17); a few texts carry more values and
// are built by the caller.
//
// Every text also counts in a tally by prefix, so the headless demo can say what
// the screens reported over its matches.

#include <map>
#include <string>
#include <string_view>

// Reports `prefix` followed by the decimal play index.
void menuReport(std::string_view prefix);
// Reports a text built by the caller; `prefix` is what the tally counts it under.
void menuReportText(const std::string& text, std::string_view prefix);

// Texts reported since the process began (or the last reset), by prefix.
const std::map<std::string, int>& menuReportTally();
void resetMenuReportTally();
