#include "engine/physics/ProbeGrid.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {

void ProbeGrid::build(const std::vector<OrientedBox>& boxes) {
    m_cols = m_rows = 0;
    // A box gone to NaN or infinity (a body flung off by a bad force) is filed nowhere,
    // so it cannot spoil the grid for the others.
    auto fileable = [](const OrientedBox& b) {
        return std::isfinite(b.lo.x) && std::isfinite(b.lo.z) && std::isfinite(b.hi.x) &&
               std::isfinite(b.hi.z);
    };
    Vec3 lo(INFINITY), hi(-INFINITY);
    for (const OrientedBox& b : boxes)
        if (fileable(b)) {
            lo = glm::min(lo, b.lo);
            hi = glm::max(hi, b.hi);
        }
    const float spread = std::max(hi.x - lo.x, hi.z - lo.z);
    if (!std::isfinite(spread)) return;  // nothing fileable, or spread past float range
    m_cell = std::max(kCell, spread / static_cast<float>(kMaxCells - 1));
    m_perCell = 1.0f / m_cell;
    m_originX = lo.x;
    m_originZ = lo.z;
    m_cols = static_cast<int>((hi.x - lo.x) / m_cell) + 1;
    m_rows = static_cast<int>((hi.z - lo.z) / m_cell) + 1;
    m_colsF = static_cast<float>(m_cols);
    m_rowsF = static_cast<float>(m_rows);
    m_lastColF = static_cast<float>(m_cols - 1);
    m_lastRowF = static_cast<float>(m_rows - 1);

    // Counting sort: how many boxes each cell holds, then where each cell's run starts.
    const std::size_t cells = static_cast<std::size_t>(m_cols * m_rows);
    m_start.assign(cells + 1, 0);
    int c0, c1, r0, r1;
    for (const OrientedBox& b : boxes) {
        if (!fileable(b) || !cellRange(b.lo, b.hi, c0, c1, r0, r1)) continue;
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c)
                ++m_start[static_cast<std::size_t>(r * m_cols + c) + 1];
    }
    for (std::size_t k = 1; k <= cells; ++k)
        m_start[k] += m_start[k - 1];
    m_items.resize(static_cast<std::size_t>(m_start[cells]));
    std::vector<int>& fill = m_fill;
    fill.assign(m_start.begin(), m_start.end() - 1);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (!fileable(boxes[i]) || !cellRange(boxes[i].lo, boxes[i].hi, c0, c1, r0, r1)) continue;
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c)
                m_items[static_cast<std::size_t>(
                    fill[static_cast<std::size_t>(r * m_cols + c)]++)] = static_cast<int>(i);
    }
    m_seen.assign(boxes.size(), 0);
    m_query = 0;
}

}  // namespace engine::detail
