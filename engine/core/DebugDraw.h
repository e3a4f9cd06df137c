#pragma once
// The debug-draw interface (F2 in the window): a module that has something to show
// (physics: colliders and triggers; navigation: the walkable mesh, agents' paths and
// destinations; a component: the rays it casts) is handed a DebugDraw and emits lines, boxes and
// polylines in world units and colours; it never touches GL. The window's debug view records them
// and draws them as lines over the scene. While the view is off nobody is asked to emit, so the
// view costs nothing then.

#include <span>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class DebugDraw {
public:
    // The colours the modules draw in, so the view reads the same everywhere.
    static constexpr Vec4 kCollider{0.2f, 1.0f, 0.3f, 1.0f};  // solid colliders
    static constexpr Vec4 kTrigger{1.0f, 0.8f, 0.1f, 1.0f};   // trigger volumes
    static constexpr Vec4 kWalkable{0.2f, 0.6f, 1.0f, 1.0f};  // walkable mesh edges
    static constexpr Vec4 kPath{1.0f, 0.3f, 1.0f, 1.0f};      // an agent's way ahead
    static constexpr Vec4 kDestination{1.0f, 0.2f, 0.2f, 1.0f};
    static constexpr Vec4 kRay{0.2f, 1.0f, 1.0f, 1.0f};  // a ray cast, crosses where it hit

    virtual ~DebugDraw() = default;

    // One segment from `from` to `to`, in world units.
    virtual void line(Vec3 from, Vec3 to, Vec4 colour) = 0;

    // The 12 edges of the box of `halfExtents` round `center`, turned by `rotation`.
    void box(Vec3 center, Quat rotation, Vec3 halfExtents, Vec4 colour);
    // Segments through `points` in order; `closed` joins the last to the first.
    void polyline(std::span<const Vec3> points, Vec4 colour, bool closed = false);
    // Three crossed segments of `size` through `at`: a point worth marking.
    void cross(Vec3 at, float size, Vec4 colour);
};

// A DebugDraw that keeps what it is given: the debug view's buffer, and what tests
// look at.
class DebugLines : public DebugDraw {
public:
    struct Line {
        Vec3 from{0.0f}, to{0.0f};
        Vec4 colour{1.0f};
    };
    void line(Vec3 from, Vec3 to, Vec4 colour) override { m_lines.push_back({from, to, colour}); }
    const std::vector<Line>& lines() const { return m_lines; }
    // The lines drawn in one colour (one module's kind of thing), in order.
    std::vector<Line> inColour(Vec4 colour) const {
        std::vector<Line> out;
        for (const Line& l : m_lines)
            if (l.colour == colour) out.push_back(l);
        return out;
    }
    // Empties the buffer and keeps its memory for the next frame.
    void clear() { m_lines.clear(); }

private:
    std::vector<Line> m_lines;
};

}  // namespace engine
