#pragma once
// How the menus and the end-of-match panels tell analytics what the player sees and
// does: the event text is a fixed prefix followed by the play index of the record
// ("Main_Click:Start:" then 17 while playidx is 17), sent as a design event and as an
// app event.

#include <string>
#include <string_view>

// Reports `prefix` followed by the decimal play index.
void menuReport(std::string_view prefix);
// The same with the app event sent first (the start button, the results' Next).
void menuReportAppFirst(std::string_view prefix);
// Reports a text the caller built with its own values.
void menuReportText(const std::string& text);
