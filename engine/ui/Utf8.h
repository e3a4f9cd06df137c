#pragma once
// UTF-8 helpers for text layout and input fields. Malformed input never stops
// anything: each bad sequence decodes as one U+FFFD and counts as one character.
//
// A bad sequence is what the usual decoders replace as one: the bytes that begin a
// well-formed character and then break off (a truncated character), or else a single
// byte that no well-formed character can have there: a stray continuation byte, one
// of the bytes C0, C1 and F5 to FF, or the lead of an overlong form, of a surrogate
// or of a code point above U+10FFFF (their other bytes are then stray ones). So
// "C0 AF" is two replacements, never "/", and "E2 82" at the end of the text is one.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine::ui::utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

// Decodes the character starting at byte `i` and moves `i` past it (past the bad
// sequence when there is none): only well-formed UTF-8 comes back as itself.
inline char32_t next(std::string_view s, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b0 = byte(i);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int length = 0;
    char32_t cp = 0;
    // The second byte's range is narrower after four leads: E0 and F0 would start
    // overlong forms below it, ED a surrogate and F4 a code point past U+10FFFF above it.
    unsigned char low = 0x80, high = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        cp = b0 & 0x0F;
        if (b0 == 0xE0) low = 0xA0;
        if (b0 == 0xED) high = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        cp = b0 & 0x07;
        if (b0 == 0xF0) low = 0x90;
        if (b0 == 0xF4) high = 0x8F;
    } else {
        ++i;
        return kReplacement;
    }
    std::size_t k = i + 1;
    for (int n = 1; n < length; ++n, ++k) {
        if (k >= s.size() || byte(k) < low || byte(k) > high) {
            i = k;
            return kReplacement;
        }
        cp = (cp << 6) | (byte(k) & 0x3F);
        low = 0x80;
        high = 0xBF;
    }
    i = k;
    return cp;
}

// C0 controls, DEL and the C1 controls (U+0080 to U+009F): never text to show.
constexpr bool isControl(char32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F);
}

// The bidirectional embeddings, overrides and isolates (U+202A to U+202E, U+2066 to
// U+2069): invisible, they reorder the text around them, so a name could show as
// something else entirely.
constexpr bool isBidiControl(char32_t cp) {
    return (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069);
}

// Encodes one code point; a surrogate or a value past U+10FFFF, which UTF-8 cannot
// carry, goes in as U+FFFD.
inline void append(std::string& out, char32_t cp) {
    if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = kReplacement;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The text decoded and encoded again without the characters `drop` picks: valid
// UTF-8 whatever came in, each bad sequence one U+FFFD.
template <typename Drop>
std::string filtered(std::string_view s, Drop drop) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const char32_t cp = next(s, i);
        if (!drop(cp)) append(out, cp);
    }
    return out;
}

// Byte index of the start of the character that ends at byte `i` (0 stays 0), in
// valid UTF-8.
inline std::size_t previous(std::string_view s, std::size_t i) {
    if (i == 0) return 0;
    --i;
    while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80)
        --i;
    return i;
}

inline std::size_t count(std::string_view s) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size(); ++n)
        next(s, i);
    return n;
}

}  // namespace engine::ui::utf8
