#pragma once
// Unsigned integers kept in 16 bits each when every one fits, else in 32: a mesh's
// indices and its vertices' looks, which are nearly always under 65,536.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class PackedIndices {
public:
    PackedIndices() = default;
    explicit PackedIndices(const std::vector<std::uint32_t>& values) {
        bool narrow = true;
        for (std::uint32_t v : values)
            narrow = narrow && v <= 0xffffu;
        if (narrow)
            m_narrow.assign(values.begin(), values.end());
        else
            m_wide = values;
    }

    std::size_t size() const { return m_narrow.size() + m_wide.size(); }
    bool empty() const { return size() == 0; }
    std::uint32_t operator[](std::size_t i) const {
        return m_wide.empty() ? m_narrow[i] : m_wide[i];
    }
    std::size_t storedBytes() const {
        return m_narrow.size() * sizeof(std::uint16_t) + m_wide.size() * sizeof(std::uint32_t);
    }
    std::vector<std::uint32_t> unpacked() const {
        if (!m_wide.empty()) return m_wide;
        return {m_narrow.begin(), m_narrow.end()};
    }

private:
    std::vector<std::uint16_t> m_narrow;
    std::vector<std::uint32_t> m_wide;
};

}  // namespace engine
