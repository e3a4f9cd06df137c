/*
 * Forwards menu events to Analyticsreport; withidx() completes the prefixes, while
 * menuReportText() passes its text on unchanged.
 */
#include "game/menus/MenuReport.h"

#include "game/ads/Analyticsreport.h"

void menuReport(std::string_view prefix) {
    Analyticsreport::report(Analyticsreport::withidx(prefix));
}

void menuReportAppFirst(std::string_view prefix) {
    Analyticsreport::reportAppFirst(Analyticsreport::withidx(prefix));
}

void menuReportText(const std::string& text) {
    Analyticsreport::report(text);
}
