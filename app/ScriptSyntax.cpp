/*
 * Turns the raw text of a script line into words, checked numbers and JSON values, and turns text
 * and values back into printable form. The word functions cut views off the front of a line and
 * advance the caller's view past what they took. The number and literal functions either return a
 * value within its limits or throw through fail(), so callers need no error path of their own.
 * There is no shared state, so the functions can be called in any order.
 */
#include "app/ScriptSyntax.h"

#include <fmt/format.h>

#include "engine/core/Log.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace script {

void fail(std::string message) {
    throw ScriptError{std::move(message)};
}

// ---- words ----------------------------------------------------------------------

std::string_view trim(std::string_view s) {
    // The cast matters because std::isspace is undefined for negative values, which bytes from
    // 0x80 up become where char is signed.
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

std::string_view stripComment(std::string_view line) {
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        // Inside quotes a backslash hides the next character, so the \" in "a\"#b" does not close
        // the string and the # stays. An unclosed quote keeps a later # as well.
        if (line[i] == '\\' && quoted) {
            ++i;
        } else if (line[i] == '"') {
            quoted = !quoted;
        } else if (line[i] == '#' && !quoted) {
            return line.substr(0, i);
        }
    }
    return line;
}

// For "  wait  2 s" this returns "wait" and leaves "2 s" in rest. Blank input gives an empty word.
// The word is a view into the caller's text and must not outlive it.
std::string_view nextWord(std::string_view& rest) {
    rest = trim(rest);
    std::size_t i = 0;
    while (i < rest.size() && !std::isspace(static_cast<unsigned char>(rest[i])))
        ++i;
    std::string_view word = rest.substr(0, i);
    rest = trim(rest.substr(i));
    return word;
}

std::string nextTargetWord(std::string_view& rest) {
    rest = trim(rest);
    if (rest.empty() || rest.front() != '"') return std::string(nextWord(rest));
    const auto close = rest.find('"', 1);
    // Without a closing quote the text is split at white space like a plain word and keeps its
    // opening quote.
    if (close == std::string_view::npos) return std::string(nextWord(rest));
    std::string word(rest.substr(1, close - 1));
    rest.remove_prefix(close + 1);
    std::size_t i = 0;
    while (i < rest.size() && !std::isspace(static_cast<unsigned char>(rest[i])))
        ++i;
    // Whatever touches the closing quote belongs to the same word: "Main
    // Camera":Transform.position becomes Main Camera:Transform.position, with the quotes gone.
    word += rest.substr(0, i);
    rest = trim(rest.substr(i));
    return word;
}

// ---- numbers --------------------------------------------------------------------

bool parseNumber(std::string_view text, double& out) {
    // strtod needs a terminated string, which a view does not promise, hence the copy. The end
    // check refuses trailing text such as "5x", and isfinite refuses "inf", "nan" and overflow
    // like "1e999". The caller's out is overwritten even when the result is false.
    const std::string s(text);
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return !s.empty() && end == s.c_str() + s.size() && std::isfinite(out);
}

double realInRange(std::string_view text, const char* what, double lo, double hi) {
    double v = 0;
    if (!parseNumber(text, v) || v < lo || v > hi)
        fail(fmt::format("{} must be a number from {} to {}, got {}", what, lo, hi,
                         engine::quoteInput(text)));
    return v;
}

std::int64_t wholeInRange(std::string_view text, const char* what, std::int64_t lo,
                          std::int64_t hi) {
    // Never returns, since fail() throws; the declared return type only lets it stand in the
    // conditional expressions below.
    const auto refuse = [&]() -> std::int64_t {
        fail(fmt::format("{} must be a whole number from {} to {}, got {}", what, lo, hi,
                         engine::quoteInput(text)));
    };
    std::int64_t v = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // from_chars does not accept a leading plus sign, so it is stepped over here.
    if (!text.empty() && text.front() == '+') ++first;
    const auto [end, ec] = std::from_chars(first, last, v);
    // Plain digits are settled here without passing through a double. For "1e3" from_chars stops
    // at the e, so end differs from last and the floating form below gives 1000.
    if (ec == std::errc{} && end == last) return v < lo || v > hi ? refuse() : v;
    // Floating forms ("1e3", "60.0") only where a double holds every whole number.
    constexpr double kExact = 9007199254740992.0;  // 2^53
    double d = 0;
    // Refuses "1.5" for its fraction. Digits too long for 64 bits also arrive here and are refused
    // as larger than 2^53.
    if (!parseNumber(text, d) || d != std::floor(d) || std::abs(d) > kExact) return refuse();
    v = static_cast<std::int64_t>(d);
    return v < lo || v > hi ? refuse() : v;
}

std::uint64_t seedNumber(std::string_view text, const char* what) {
    std::uint64_t v = 0;
    // Read straight into 64 unsigned bits, because a double would lose the low digits of seeds
    // above 2^53. from_chars takes no sign for an unsigned value, so "-1" and "+1" both fail.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size())
        fail(fmt::format("{} must be a whole number from 0 to {} in digits, got {}", what,
                         std::numeric_limits<std::uint64_t>::max(), engine::quoteInput(text)));
    return v;
}

std::int64_t framesOfSeconds(double seconds) {
    // Rounds to the nearest frame, halves away from zero: 0.5 s is 30 frames, 0.01 s is 0.6 and
    // becomes 1, and 0.008 s is 0.48 and becomes 0.
    return std::llround(seconds * 60.0);
}

// ---- values ---------------------------------------------------------------------

int jsonDepth(std::string_view text) {
    // For [[1],{"a":[2]}] the depth climbs to 2, falls back to 1, then reaches 3, which is the
    // result. It works on raw text, so it needs no valid JSON and no recursion.
    int depth = 0, deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

Json parseLiteral(std::string_view text) {
    // Measured on the text before a value is built, so a literal that is too deep is never parsed.
    if (jsonDepth(text) > kMaxJsonDepth)
        fail(fmt::format("the value is nested {} levels deep; values may nest at most {}",
                         jsonDepth(text), kMaxJsonDepth));
    // The last argument turns parser exceptions off: text that is not JSON comes back as a
    // discarded value, which callers test with is_discarded().
    return Json::parse(text.begin(), text.end(), nullptr, false);
}

namespace {

// A double holds each 32-bit whole number exactly, so comparing against these limits loses
// nothing.
constexpr double kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr double kIntMax = std::numeric_limits<std::int32_t>::max();
constexpr double kFloatMax = std::numeric_limits<float>::max();

bool fitsInt(const Json& v) {
    // The unsigned case must come first: is_number_integer() is also true for unsigned values, and
    // reading one above 2^63 - 1 as signed would wrap it negative. The caller must pass a number,
    // or the get below throws.
    if (v.is_number_unsigned())
        return v.get<std::uint64_t>() <= static_cast<std::uint64_t>(kIntMax);
    if (v.is_number_integer()) {
        const auto i = v.get<std::int64_t>();
        return i >= kIntMin && i <= kIntMax;
    }
    const double d = v.get<double>();
    return d == std::floor(d) && d >= kIntMin && d <= kIntMax;
}

bool fitsFloat(const Json& v) {
    return std::abs(v.get<double>()) <= kFloatMax;
}

// The first number in a value (depth first) for which `fits` is false.
template <typename Fits>
bool anyNumber(const Json& value, Fits fits) {
    // Only numbers and arrays are looked into; strings, booleans, null and objects count as having
    // no misfit.
    if (value.is_number()) return !fits(value);
    if (value.is_array())
        for (const Json& e : value)
            if (anyNumber(e, fits)) return true;
    return false;
}

}  // namespace

std::string fitHint(std::string_view type, const Json& value) {
    const std::string ints = fmt::format("whole numbers from {} to {}", kIntMin, kIntMax);
    const std::string floats = fmt::format("numbers from {:g} to {:g}", -kFloatMax, kFloatMax);
    // For example 3000000000 is above 2147483647, and 1.5 is not whole, so both get this hint.
    if (type == "int" && value.is_number() && !fitsInt(value)) return "an int field takes " + ints;
    if ((type == "float" || type == "vec2" || type == "vec3" || type == "vec4") &&
        anyNumber(value, fitsFloat))
        return "a " + std::string(type) + " field takes " + floats;
    // The type name does not tell what the elements are, so the hint gives both ranges: [1, 2.5]
    // is enough to bring it up.
    if ((type == "list" || type == "array") && anyNumber(value, fitsInt))
        return "elements of whole-number lists take " + ints + ", of decimal lists " + floats;
    return "";
}

// ---- printing -------------------------------------------------------------------

namespace {

// Length of the valid UTF-8 sequence at the start of `s`, or 0.
std::size_t utf8Length(std::string_view s) {
    // Reads the first byte at once, so s must not be empty.
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char c = b(0);
    std::size_t n = 0;
    unsigned min = 0;
    if (c < 0x80) return 1;
    if (c >= 0xC2 && c <= 0xDF)
        n = 2, min = 0x80;
    else if (c >= 0xE0 && c <= 0xEF)
        n = 3, min = 0x800;
    else if (c >= 0xF0 && c <= 0xF4)
        n = 4, min = 0x10000;
    else
        return 0;
    if (s.size() < n) return 0;
    // Keeps the payload bits of the lead byte: the mask is 0x1F, 0x0F or 0x07 for 2, 3 or 4 bytes.
    // C3 A9 gives 3, then (3 << 6) | 0x29 = 0xE9.
    unsigned cp = c & (0xFF >> (n + 1));
    for (std::size_t i = 1; i < n; ++i) {
        if ((b(i) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b(i) & 0x3F);
    }
    // Refuses code points written longer than necessary (E0 80 80), those past U+10FFFF (F4 90 80
    // 80) and the surrogates (ED A0 80).
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

}  // namespace

std::string printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t n = utf8Length(text.substr(i));
        // Only one byte is escaped at a time, so reading picks up again at the next valid
        // character. A newline becomes \x0A, which keeps a message on one line.
        if (n == 0 || (n == 1 && ((c < 0x20 && c != '\t') || c == 0x7F))) {
            out += fmt::format("\\x{:02X}", c);
            ++i;
        } else {
            out.append(text.substr(i, n));
            i += n;
        }
    }
    return out;
}

std::string dumpJson(const Json& value) {
    std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    // JSON escapes every control byte but DEL; outside a string DEL cannot occur.
    for (std::size_t at = text.find('\x7F'); at != std::string::npos; at = text.find('\x7F', at))
        text.replace(at, 1, "\\u007f");
    return text;
}

}  // namespace script
