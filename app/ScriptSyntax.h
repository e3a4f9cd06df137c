#pragma once
// The words, numbers and values of one script line, and the safe printing of text.
//
// Everything here checks what a script wrote before the runner acts on it: a number
// outside its command's range or a value nested too deeply fails the line with a
// ScriptError that names the range, never a silent wrap or a crash. Printing goes
// through printable() and dumpJson(), which never throw on bytes that are not UTF-8.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace script {

using Json = nlohmann::json;

// A line that cannot run; the runner prints it as "FILE:LINE: message".
struct ScriptError {
    std::string message;
};
[[noreturn]] void fail(std::string message);

// ---- words ----------------------------------------------------------------------

std::string_view trim(std::string_view s);
// Drops a '#' comment that is not inside a double-quoted string.
std::string_view stripComment(std::string_view line);
// Splits off the first word.
std::string_view nextWord(std::string_view& rest);
// Splits off a PATH or TARGET word. A path with spaces is written in double quotes,
// alone or before its member: "Main Cameraobj/Main Camera":Transform.position.
std::string nextTargetWord(std::string_view& rest);

// ---- numbers --------------------------------------------------------------------

// The longest run a script can ask for in one line: 2^31 - 1 frames, or the whole
// seconds of 1/60 s frames that fit in it (about 414 days).
constexpr std::int64_t kMaxFrames = 2147483647;
constexpr double kMaxSeconds = static_cast<double>(kMaxFrames / 60);
// The largest [i] a target may index.
constexpr std::int64_t kMaxIndex = 2147483647;

// A finite decimal number, or false.
bool parseNumber(std::string_view text, double& out);
// A number from lo to hi; otherwise fails with "WHAT must be a number from LO to HI".
double realInRange(std::string_view text, const char* what, double lo, double hi);
// A whole number from lo to hi, in digits or as an exact floating form ("1e3");
// otherwise fails with "WHAT must be a whole number from LO to HI".
std::int64_t wholeInRange(std::string_view text, const char* what, std::int64_t lo,
                          std::int64_t hi);
// A random seed: any whole number from 0 to 2^64 - 1, in digits; otherwise fails with
// "WHAT must be a whole number from 0 to 18446744073709551615 in digits".
std::uint64_t seedNumber(std::string_view text, const char* what = "seed");
// Whole seconds rounded to 1/60 s frames (seconds are checked to fit kMaxFrames).
std::int64_t framesOfSeconds(double seconds);

// ---- values ---------------------------------------------------------------------

// Arrays and objects deeper than this are refused: nothing a script checks is nested
// more than a few levels, and the JSON library recurses on every level when it
// compares, prints or copies a value.
constexpr int kMaxJsonDepth = 64;

// How deeply the brackets of a JSON text nest (strings skipped).
int jsonDepth(std::string_view text);
// A JSON literal; nothing (discarded) when the text is not JSON. Fails the line when
// it is nested deeper than kMaxJsonDepth.
Json parseLiteral(std::string_view text);

// Why `value` does not fit a field of reflection type `type` ("int", "float", ...),
// naming the range, or "" when there is nothing to add to "does not take".
std::string fitHint(std::string_view type, const Json& value);

// ---- printing -------------------------------------------------------------------

// The text with every byte that is not part of valid UTF-8, and every control byte
// but tab, written as \xNN: safe to print, and the same length to the eye.
std::string printable(std::string_view text);
// JSON text of a value; bytes that are not UTF-8 inside its strings become U+FFFD
// instead of throwing, and every control byte (DEL included) is escaped.
std::string dumpJson(const Json& value);

}  // namespace script
