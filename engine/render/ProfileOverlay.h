#pragma once
// The frame profile overlay (F3 in the window): frames a second (frames presented over
// the wall-clock time they took, not the inverse of the frames' own work), the time of the last
// 240 frames as a graph with its median and 99th percentile, each phase of the last
// frame with a row for each subsystem hook under it ("fixedStep:physics"), and its
// draw calls and triangles. Drawn with the immediate-mode GUI; private
// to the window.

#include <array>
#include <cstddef>

#include "engine/core/Engine.h"

namespace engine {

class ProfileOverlay {
public:
    static constexpr std::size_t kHistory = 240;

    void toggle() { m_visible = !m_visible; }
    bool visible() const { return m_visible; }
    // Keeps a finished frame (its whole profile, render and present included),
    // presented at `presentedAt` seconds of a steady clock.
    void record(const FrameProfile& profile, double presentedAt);
    // Frames presented a second over the kept frames, by the wall clock; 0 until two.
    double framesPerSecond() const;
    // Draws the overlay; call between the GUI's new frame and render.
    void draw() const;

    // The q-th quantile (0..1) of the kept frame times in milliseconds; 0 when empty.
    double frameTimeQuantile(double q) const;
    std::size_t framesKept() const { return m_count; }

private:
    bool m_visible = false;
    std::array<float, kHistory> m_totals{};        // ring of frame times, oldest at m_next
    std::array<double, kHistory> m_presentedAt{};  // the same frames' present times
    std::size_t m_next = 0;
    std::size_t m_count = 0;
    FrameProfile m_last;
};

}  // namespace engine
