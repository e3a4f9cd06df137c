#pragma once
// The replay file's numbers and strings (ReplayFormat.h): unsigned LEB128 varints,
// zigzag varints for signed deltas, floats as their 4 little-endian bytes, strings as a
// varint length and the bytes.

#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine::replay {

inline void putVarint(std::string& out, std::uint64_t v) {
    while (v >= 0x80) {
        out.push_back(static_cast<char>((v & 0x7F) | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<char>(v));
}
inline void putZigzag(std::string& out, std::int64_t v) {
    putVarint(out, (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63));
}
inline void putFloat(std::string& out, float f) {
    const auto bits = std::bit_cast<std::uint32_t>(f);
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
}
inline void putString(std::string& out, std::string_view s) {
    putVarint(out, s.size());
    out.append(s);
}

// Reads the same back; every get fails (nothing) at the end of the bytes.
class Cursor {
public:
    explicit Cursor(std::string_view bytes) : m_bytes(bytes) {}
    std::size_t offset() const { return m_at; }
    bool atEnd() const { return m_at >= m_bytes.size(); }

    std::optional<std::uint8_t> byte() {
        if (atEnd()) return std::nullopt;
        return static_cast<std::uint8_t>(m_bytes[m_at++]);
    }
    std::optional<std::uint64_t> varint() {
        std::uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            const auto b = byte();
            if (!b) return std::nullopt;
            v |= static_cast<std::uint64_t>(*b & 0x7F) << shift;
            if (!(*b & 0x80)) return v;
        }
        return std::nullopt;  // longer than any 64-bit number
    }
    std::optional<std::int64_t> zigzag() {
        const auto v = varint();
        if (!v) return std::nullopt;
        return static_cast<std::int64_t>(*v >> 1) ^ -static_cast<std::int64_t>(*v & 1);
    }
    std::optional<float> real() {
        if (m_bytes.size() - std::min(m_at, m_bytes.size()) < 4) return std::nullopt;
        std::uint32_t bits = 0;
        for (int i = 0; i < 4; ++i)
            bits |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(m_bytes[m_at++]))
                    << (8 * i);
        return std::bit_cast<float>(bits);
    }
    std::optional<std::string> string() {
        const auto n = varint();
        if (!n || *n > m_bytes.size() - m_at) return std::nullopt;
        std::string s(m_bytes.substr(m_at, static_cast<std::size_t>(*n)));
        m_at += static_cast<std::size_t>(*n);
        return s;
    }

private:
    std::string_view m_bytes;
    std::size_t m_at = 0;
};

}  // namespace engine::replay
