#include "game/match/MarkerSpacing.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "engine/core/ReferenceScreen.h"
#include "game/match/CanvasPoint.h"
#include "game/match/SpacedMarker.h"

using engine::Vec2;

namespace {

// The frame as one closed line with the corners cut out: the bottom edge left to
// right, the right edge upward, the top edge right to left, the left edge downward,
// each without the `corner` pixels at both of its ends. A distance along this line is
// never more than the distance between the two points it joins, so markers kept
// `gap` apart along it are at least that far apart on the screen (across a cut
// corner, at least corner x sqrt 2).
struct Ring {
    MarkerSpacing::Frame f;
    float corner = 0.0f;
    float across = 0.0f, up = 0.0f;  // usable lengths of a horizontal and a vertical edge

    Ring(MarkerSpacing::Frame frame, float cornerCut) : f(frame), corner(cornerCut) {
        across = std::max(f.right - f.left - 2.0f * corner, 0.0f);
        up = std::max(f.top - f.bottom - 2.0f * corner, 0.0f);
    }
    float length() const { return 2.0f * (across + up); }

    // `q` lies on the frame; the nearest side decides which edge it is on.
    float at(Vec2 q) const {
        const float toBottom = std::abs(q.y - f.bottom), toRight = std::abs(q.x - f.right);
        const float toTop = std::abs(q.y - f.top), toLeft = std::abs(q.x - f.left);
        const float nearest = std::min({toBottom, toRight, toTop, toLeft});
        const auto along = [&](float a, float span) { return std::clamp(a - corner, 0.0f, span); };
        if (nearest == toBottom) return along(q.x - f.left, across);
        if (nearest == toRight) return across + along(q.y - f.bottom, up);
        if (nearest == toTop) return across + up + along(f.right - q.x, across);
        return 2.0f * across + up + along(f.top - q.y, up);
    }

    Vec2 point(float u) const {
        const float n = length();
        if (n <= 0.0f) return {f.left, f.bottom};
        u = std::fmod(u, n);
        if (u < 0.0f) u += n;
        if (u < across) return {f.left + corner + u, f.bottom};
        u -= across;
        if (u < up) return {f.right, f.bottom + corner + u};
        u -= up;
        if (u < across) return {f.right - corner - u, f.top};
        u -= across;
        return {f.left, f.top - corner - std::min(u, up)};
    }
};

// Where the line from `centre` through `wanted` meets the frame.
Vec2 onFrame(Vec2 wanted, Vec2 centre, const MarkerSpacing::Frame& f) {
    const Vec2 d = wanted - centre;
    float s = std::numeric_limits<float>::max();
    if (d.x > 0.0f) s = std::min(s, (f.right - centre.x) / d.x);
    if (d.x < 0.0f) s = std::min(s, (f.left - centre.x) / d.x);
    if (d.y > 0.0f) s = std::min(s, (f.top - centre.y) / d.y);
    if (d.y < 0.0f) s = std::min(s, (f.bottom - centre.y) / d.y);
    if (s == std::numeric_limits<float>::max()) s = 0.0f;
    const Vec2 q = centre + d * s;
    return {std::clamp(q.x, f.left, f.right), std::clamp(q.y, f.bottom, f.top)};
}

}  // namespace

MarkerSpacing::Frame MarkerSpacing::frame() const {
    const float w = engine::kReferenceWidth;
    const float h = engine::kReferenceHeight;
    float bottom = bottomStrip;
    for (const auto& panel : keepAbove)
        if (engine::ui::RectTransform* r = panel.get();
            r && r->gameObject().activeInHierarchy() && r->refresh())
            bottom = std::max(bottom, r->screenRect().max.y);
    return {reach, w - reach, bottom + reach, h - topStrip - reach};
}

std::vector<Vec2> MarkerSpacing::spread(const std::vector<Vec2>& wanted, Vec2 centre, Frame frame,
                                        float gap) {
    const std::size_t n = wanted.size();
    std::vector<Vec2> out(n);
    if (n == 0) return out;
    const Ring ring(frame, gap / std::sqrt(2.0f));
    const float length = ring.length();
    gap = std::min(gap, length / static_cast<float>(n));

    std::vector<float> u(n);
    for (std::size_t i = 0; i < n; ++i)
        u[i] = ring.at(onFrame(wanted[i], centre, frame));
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return u[a] < u[b]; });

    // Open the ring at its widest gap between neighbours: the markers never cross it.
    std::size_t cut = n - 1;
    float widest = u[order[0]] + length - u[order[n - 1]];
    for (std::size_t j = 0; j + 1 < n; ++j) {
        const float g = u[order[j + 1]] - u[order[j]];
        if (g > widest) {
            widest = g;
            cut = j;
        }
    }
    std::vector<float> v(n);
    for (std::size_t j = 0; j < n; ++j) {
        const std::size_t k = (cut + 1 + j) % n;
        v[j] = u[order[k]] + (cut + 1 + j >= n ? length : 0.0f);
    }

    // Least squares with every neighbour `gap` or more along: with y = v - j x gap the
    // positions must not decrease, which pooling adjacent violators solves exactly.
    std::vector<float> sum, count;
    for (std::size_t j = 0; j < n; ++j) {
        sum.push_back(v[j] - static_cast<float>(j) * gap);
        count.push_back(1.0f);
        while (sum.size() > 1 &&
               sum[sum.size() - 2] / count[count.size() - 2] > sum.back() / count.back()) {
            sum[sum.size() - 2] += sum.back();
            count[count.size() - 2] += count.back();
            sum.pop_back();
            count.pop_back();
        }
    }
    // Neither end may come within `gap` of the other across the opened gap.
    const float slack = (widest - gap) / 2.0f;
    const float lo = v[0] - slack;
    const float hi = v[n - 1] + slack - static_cast<float>(n - 1) * gap;
    std::size_t j = 0;
    for (std::size_t block = 0; block < sum.size(); ++block) {
        const float y = std::clamp(sum[block] / count[block], lo, std::max(lo, hi));
        for (int m = 0; m < static_cast<int>(count[block]); ++m, ++j)
            out[order[(cut + 1 + j) % n]] = ring.point(y + static_cast<float>(j) * gap);
    }
    return out;
}

void MarkerSpacing::findMarkers() {
    const auto& children = gameObject().children();
    bool same = m_children.size() == children.size();
    for (std::size_t i = 0; same && i < children.size(); ++i)
        same = m_children[i].get() == children[i].get();
    if (same) return;
    m_children.clear();
    m_markers.clear();
    for (const auto& child : children) {
        m_children.emplace_back(child.get());
        m_markers.emplace_back(child->getComponent<SpacedMarker>());
    }
}

void MarkerSpacing::markerPlaced() {
    findMarkers();
    const std::uint64_t now = engine::time().frameCount;
    m_moved.clear();
    m_wanted.clear();
    for (const auto& h : m_markers) {
        const SpacedMarker* s = h.get();
        if (!s || !s->isActiveAndEnabled()) continue;
        if (s->placedInFrame() != now) return;  // one still to place itself this frame
        engine::GameObject* marker = s->markerObject();
        if (!marker || !s->offScreen()) continue;
        m_moved.push_back(marker);
        m_wanted.push_back(s->markerPoint());
    }
    const Vec2 centre(engine::kReferenceWidth / 2.0f, engine::kReferenceHeight / 2.0f);
    const std::vector<Vec2> placed = spread(m_wanted, centre, frame(), gap);
    for (std::size_t i = 0; i < m_moved.size(); ++i)
        setScreenPosition(*m_moved[i], placed[i]);
}

void MarkerSpacing::reflect(engine::Fields& f) {
    f.add("topStrip", topStrip).add("bottomStrip", bottomStrip).add("reach", reach).add("gap", gap);
}
