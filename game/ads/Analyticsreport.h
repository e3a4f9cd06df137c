#pragma once
// The analytics report: every screen and ad broker reports what the player sees and
// does as one event text, a fixed prefix followed by values, nearly always ending in
// the play index (Playerinfo::playidx) so that every report of a match shares its
// number: "Main_Click:Start:" + idx.
//
// A report goes out twice and neither send is checked: as a design event to the
// analytics service (the text is the event id, no value) and as an app event to the
// social service through Socialevent. A few texts go to one service only, or with a
// different text to each; those callers use design() and Socialevent() directly.

#include <string>
#include <string_view>

class Analyticsreport {
public:
    // The text as a design event and as an app event, in that order.
    static void report(std::string_view text);
    // The same two sends with the app event first (the start button of the main menu
    // and the Next button of the results screen send in this order; it means nothing).
    static void reportAppFirst(std::string_view text);
    // The design event alone.
    static void design(std::string_view text);
    // The app event alone: name "fb_mobile_tutorial_completion", no value to sum, and
    // exactly three parameters: "fb_content_id" = "msg" (always that text, never
    // the event text), "fb_description" = msg, "fb_success" = "1".
    static void Socialevent(std::string_view msg);

    // prefix + the current play index: withidx("Main_Show:") is "Main_Show:1".
    static std::string withidx(std::string_view prefix);
};
