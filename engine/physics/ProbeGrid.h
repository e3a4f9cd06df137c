#pragma once
// Private to engine/physics: a flat grid over the ground (x, z) that files the boxes of
// the colliders on bodies, so that a trigger of no body asks only the few boxes near it.
//
// Why: a trigger that belongs to no body (a walker's trigger moved by its transform) can
// only ever report a body's collider (two such colliders never report each other), and
// a match has a few dozen of those against thousands of walkers. As Bullet objects every
// walker paid for a bounding-box refresh and a broadphase move each step; here it pays
// for one lookup in a grid that is refiled once a step from the few bodies.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/physics/BoxGeometry.h"

namespace engine::detail {

class ProbeGrid {
public:
    // Files every box under each cell its footprint covers. The cells are kCell wide,
    // or wider when the boxes spread over more than kMaxCells cells a side.
    void build(const std::vector<OrientedBox>& boxes);

    // Calls visit(i) once for every filed box i whose cells the footprint of the
    // bounds [lo, hi] reaches (a candidate: the caller tests the boxes themselves).
    template <class Visit>
    void forEachNear(Vec3 lo, Vec3 hi, Visit&& visit) {
        if (m_cols == 0) return;
        int c0, c1, r0, r1;
        if (!cellRange(lo, hi, c0, c1, r0, r1)) return;
        if (c0 == c1 && r0 == r1) {
            // Within one cell, the common case for a walker: a box is filed once a
            // cell, so there is nothing to pass over twice.
            const std::size_t cell = static_cast<std::size_t>(r0 * m_cols + c0);
            for (int k = m_start[cell]; k < m_start[cell + 1]; ++k)
                visit(m_items[static_cast<std::size_t>(k)]);
            return;
        }
        ++m_query;
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) {
                const std::size_t cell = static_cast<std::size_t>(r * m_cols + c);
                for (int k = m_start[cell]; k < m_start[cell + 1]; ++k) {
                    const int i = m_items[static_cast<std::size_t>(k)];
                    if (m_seen[static_cast<std::size_t>(i)] == m_query) continue;
                    m_seen[static_cast<std::size_t>(i)] = m_query;
                    visit(i);
                }
            }
    }

    static constexpr float kCell = 8.0f;
    static constexpr int kMaxCells = 128;

private:
    // The cells under [lo, hi], clamped to the grid; false when it misses the grid.
    bool cellRange(Vec3 lo, Vec3 hi, int& c0, int& c1, int& r0, int& r1) const;

    float m_cell = kCell;
    float m_perCell = 1.0f / kCell;  // 1 / m_cell
    float m_originX = 0.0f, m_originZ = 0.0f;
    int m_cols = 0, m_rows = 0;
    // The grid's size and last cell as floats, for cellRange.
    float m_colsF = 0.0f, m_rowsF = 0.0f, m_lastColF = 0.0f, m_lastRowF = 0.0f;
    std::vector<int> m_start;  // cell k holds m_items[m_start[k] .. m_start[k + 1])
    std::vector<int> m_items;
    std::vector<int> m_fill;            // build's scratch
    std::vector<std::uint32_t> m_seen;  // per box: the last query that visited it
    std::uint32_t m_query = 0;
};

// Here, not in the .cpp, so that it inlines into every query.
inline bool ProbeGrid::cellRange(Vec3 lo, Vec3 hi, int& c0, int& c1, int& r0, int& r1) const {
    // By the reciprocal, not four divisions: a crowd asks this for every walker each
    // step. Filing and asking both go through here, and multiplying by a positive
    // number keeps the order of the bounds, so a box is still found by every query
    // whose bounds reach its own.
    const float x0 = (lo.x - m_originX) * m_perCell, x1 = (hi.x - m_originX) * m_perCell;
    const float z0 = (lo.z - m_originZ) * m_perCell, z1 = (hi.z - m_originZ) * m_perCell;
    // Also refuses NaN bounds: every comparison with NaN is false.
    if (!(x1 >= 0.0f && z1 >= 0.0f && x0 < m_colsF && z0 < m_rowsF)) return false;
    // Clamped before the conversion, so far-off bounds cannot overflow an int.
    c0 = static_cast<int>(std::max(0.0f, x0));
    r0 = static_cast<int>(std::max(0.0f, z0));
    c1 = static_cast<int>(std::min(m_lastColF, x1));
    r1 = static_cast<int>(std::min(m_lastRowF, z1));
    return true;
}

}  // namespace engine::detail
