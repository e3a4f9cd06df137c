#include "engine/ui/AtlasPacker.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace engine::ui {

namespace {
std::atomic<bool> g_atlasesStream{false};
}

std::uint32_t newTextureId() {
    static std::atomic<std::uint32_t> next{1};
    return next++;
}

void setAtlasesStream(bool on) {
    g_atlasesStream.store(on);
}

bool atlasesStream() {
    return g_atlasesStream.load();
}

AtlasPacker::AtlasPacker(UiTexture& texture, int width, int height, int maxHeight,
                         TexelFormat format, int maxWidth)
    : m_texture(texture), m_maxHeight(maxHeight), m_maxWidth(std::max(width, maxWidth)) {
    if (m_texture.id == 0) m_texture.id = newTextureId();
    m_texture.width = width;
    m_texture.height = height;
    m_texture.format = format;
    // The texels are allocated by the first write: an atlas whose sprites are only placed
    // (a run that never draws) costs no memory for them.
    m_texture.pixels.clear();
    m_texture.recentWrites.clear();
    ++m_texture.version;
}

bool AtlasPacker::pack(int w, int h, int& x, int& y) {
    constexpr int kGap = 1;  // keeps bilinear sampling from bleeding between neighbours
    const int bw = w + kGap, bh = h + kGap;
    while (bw > m_texture.width)
        if (!widen()) return false;
    // The lowest shelf that fits without wasting more than a third of its height.
    Shelf* best = nullptr;
    for (Shelf& s : m_shelves)
        if (s.height >= bh && s.height * 2 <= bh * 3 && s.x + bw <= m_texture.width &&
            (!best || s.height < best->height))
            best = &s;
    if (!best) {
        if (m_nextY + bh > m_texture.height) {
            if (m_nextY + bh > m_maxHeight) return widen() && pack(w, h, x, y);
            grow(m_nextY + bh);
        }
        m_shelves.push_back({m_nextY, bh, 0});
        m_nextY += bh;
        best = &m_shelves.back();
    }
    x = best->x;
    y = best->y;
    best->x += bw;
    return true;
}

void AtlasPacker::grow(int minHeight) {
    int height = std::max(m_texture.height, 1);
    while (height < minHeight)
        height *= 2;
    height = std::min(height, m_maxHeight);
    // Row 0 is the top, so growing appends empty rows and every packed block keeps
    // its pixel position (texture coordinates are worked out from the current size).
    if (!m_texture.pixels.empty())
        m_texture.pixels.resize(
            static_cast<std::size_t>(m_texture.width) * height * bytesPerTexel(m_texture.format),
            0);
    m_texture.height = height;
    m_texture.recentWrites.clear();
    ++m_texture.version;
}

bool AtlasPacker::widen() {
    if (m_texture.width >= m_maxWidth) return false;
    const int width = std::min(m_texture.width * 2, m_maxWidth);
    // Every shelf gains room on its right; texels keep their (x, y).
    if (!m_texture.pixels.empty()) {
        const auto bpt = static_cast<std::size_t>(bytesPerTexel(m_texture.format));
        std::vector<std::uint8_t> wider(static_cast<std::size_t>(width) * m_texture.height * bpt,
                                        0);
        for (int row = 0; row < m_texture.height; ++row)
            std::memcpy(&wider[static_cast<std::size_t>(row) * width * bpt],
                        &m_texture.pixels[static_cast<std::size_t>(row) * m_texture.width * bpt],
                        static_cast<std::size_t>(m_texture.width) * bpt);
        m_texture.pixels = std::move(wider);
    }
    m_texture.width = width;
    m_texture.recentWrites.clear();
    ++m_texture.version;
    return true;
}

void AtlasPacker::write(int x, int y, int w, int h, const std::uint8_t* texels) {
    const auto bpt = static_cast<std::size_t>(bytesPerTexel(m_texture.format));
    if (m_texture.pixels.empty())
        m_texture.pixels.assign(static_cast<std::size_t>(m_texture.width) * m_texture.height * bpt,
                                0);
    for (int row = 0; row < h; ++row)
        std::memcpy(
            &m_texture.pixels[(static_cast<std::size_t>(y + row) * m_texture.width + x) * bpt],
            texels + static_cast<std::size_t>(row) * w * bpt, static_cast<std::size_t>(w) * bpt);
    ++m_texture.version;
    auto& writes = m_texture.recentWrites;
    if (writes.size() == UiTexture::kRecentWrites) writes.erase(writes.begin());
    writes.push_back({m_texture.version, y, y + h});
}

void AtlasPacker::put(int x, int y, int w, int h, std::vector<std::uint8_t> texels) {
    if (!m_texture.streamed && atlasesStream()) {
        // From now on the renderer is the only keeper of the texels; what was written so
        // far goes to it whole, once.
        m_texture.streamed = true;
        m_texture.recentWrites.clear();
        if (!m_texture.pixels.empty()) {
            m_texture.blocks.push_back(
                {0, 0, m_texture.width, m_texture.height, std::move(m_texture.pixels)});
            m_texture.pixels = {};
        }
    }
    if (!m_texture.streamed) {
        write(x, y, w, h, texels.data());
        return;
    }
    m_texture.blocks.push_back({x, y, w, h, std::move(texels)});
    ++m_texture.version;
}

}  // namespace engine::ui
