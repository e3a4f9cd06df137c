#pragma once
// Which hints the player was shown by older copies of the game, which kept them in
// "hints.txt" in the data folder: a first line that marks the file as ours, then one
// hint's key a line. The desktop settings keep this now; the note is only read, once,
// to carry a returning player's hints over (FirstMatchHint).
//
// The note only ever decides whether a hint shows again, so it forgives everything:
// a missing, unreadable or damaged file (not starting with the mark) counts as "no
// hint seen yet".

#include <string>
#include <string_view>
#include <vector>

class HintRecord {
public:
    static constexpr std::string_view kFile = "hints.txt";
    // The first line of a good file.
    static constexpr std::string_view kMark = "crush-derby hints 1";
    // The first match's hint: steering, the label colours, what the gold buys.
    static constexpr std::string_view kFirstMatch = "firstmatch";

    // Whether the hint `key` has been shown in this data folder.
    static bool seen(std::string_view key);

    // The keys a file's text holds; none when it is not a good file.
    static std::vector<std::string> parse(std::string_view text);
};
