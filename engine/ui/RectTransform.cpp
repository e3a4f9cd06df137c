/*
 * Turns anchors, pivot and size into a rectangle and a local-to-screen matrix for each element,
 * working down from the canvas frame. An element needs its parent's finished frame, so refresh()
 * first walks up to find the canvas and then lays out the chain from the top. Each RectTransform
 * stores its frame, and the screen queries read that stored copy rather than laying anything out.
 * Layout also keeps anchoredPosition and the Transform's position in step, by comparing them with
 * the values remembered from the time before.
 */
#include "engine/ui/RectTransform.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

Vec2 toScreen(const Mat4& m, Vec2 local) {
    const Vec4 p = m * Vec4(local, 0.0f, 1.0f);
    return Vec2(p);
}

UiFrame canvasFrame() {
    UiFrame f;
    const Vec2 size(kReferenceWidth, kReferenceHeight);
    f.rect = {-size * 0.5f, size * 0.5f};
    // The rectangle is centred on the origin, so moving it by half its size puts its minimum
    // corner at screen (0, 0).
    f.toScreen = glm::translate(Mat4(1.0f), Vec3(size * 0.5f, 0.0f));
    return f;
}

void RectTransform::Awake() {
    // What the builder left is the starting point: a later change of the Transform's
    // local position is a move made by game code.
    m_synced = true;
    m_syncedAnchored = anchoredPosition;
    m_syncedLocal = Vec2(transform().localPosition());
}

void RectTransform::stretchToParent() {
    anchorMin = Vec2(0.0f);
    anchorMax = Vec2(1.0f);
    pivot = Vec2(0.5f);
    anchoredPosition = Vec2(0.0f);
    sizeDelta = Vec2(0.0f);
}

UiFrame layoutElement(const UiFrame& parent, GameObject& object, RectTransform* rt) {
    Transform& t = object.transform();
    const Vec3 lp = t.localPosition();
    UiFrame frame;
    Vec2 local(lp);
    if (rt) {
        const Vec2 parentSize = parent.rect.size();
        // For a parent spanning -100 to 100, anchors 0 and 1, sizeDelta -20 and pivot 0.5, amin is
        // -100, amax is 100, size is 180 and reference is 0.
        const Vec2 amin = parent.rect.min + rt->anchorMin * parentSize;
        const Vec2 amax = parent.rect.min + rt->anchorMax * parentSize;
        const Vec2 size = amax - amin + rt->sizeDelta;
        const Vec2 reference = amin + (amax - amin) * rt->pivot;
        // The Transform wins only if it alone changed since the last sync. When anchoredPosition
        // changed too, or nothing has been synced yet, anchoredPosition decides and the Transform
        // is overwritten below.
        if (rt->m_synced && rt->anchoredPosition == rt->m_syncedAnchored &&
            Vec2(lp) != rt->m_syncedLocal)
            rt->anchoredPosition = Vec2(lp) - reference;  // the Transform was moved directly
        local = reference + rt->anchoredPosition;
        if (Vec2(lp) != local) t.setLocalPosition(Vec3(local, lp.z));
        // Until an object is live its positions are not remembered here, so setting its Transform
        // does not count as a move.
        if (object.isLive()) {
            rt->m_synced = true;
            rt->m_syncedAnchored = rt->anchoredPosition;
            rt->m_syncedLocal = local;
        }
        // The pivot becomes the origin: a width of 180 with pivot 0.25 spans -45 to 135.
        frame.rect = {-rt->pivot * size, (Vec2(1.0f) - rt->pivot) * size};
    } else {
        frame.rect = parent.rect;
    }
    // Points are scaled, then rotated, then moved. With the pivot at the origin, scale and
    // rotation therefore leave the pivot in place.
    frame.toScreen = glm::translate(parent.toScreen, Vec3(local, lp.z)) *
                     glm::mat4_cast(t.localRotation()) * glm::scale(Mat4(1.0f), t.localScale());
    if (rt) {
        rt->m_frame = frame;
        rt->m_onCanvas = true;
    }
    return frame;
}

void markOffCanvas(RectTransform& rect) {
    // Only the flag drops. The old frame stays, so the screen queries go on returning the last
    // position and laidOut() has to be asked.
    rect.m_onCanvas = false;
}

std::array<Vec2, 4> RectTransform::screenCorners() const {
    const UiRect& r = m_frame.rect;
    return {toScreen(m_frame.toScreen, r.min), toScreen(m_frame.toScreen, {r.min.x, r.max.y}),
            toScreen(m_frame.toScreen, r.max), toScreen(m_frame.toScreen, {r.max.x, r.min.y})};
}

UiRect RectTransform::screenRect() const {
    const auto corners = screenCorners();
    // Starting from a real corner, not from zero, keeps the origin out of the bounds of an element
    // that lies away from it.
    UiRect out{corners[0], corners[0]};
    for (const Vec2& c : corners) {
        out.min = glm::min(out.min, c);
        out.max = glm::max(out.max, c);
    }
    return out;
}

Vec2 RectTransform::screenCenter() const {
    return toScreen(m_frame.toScreen, m_frame.rect.center());
}

namespace {
// Lays out `object` and every element above it down from `canvas`, the topmost shown
// canvas of its chain. UI trees are a few levels deep, so walking back up by recursion
// costs no allocation.
UiFrame layoutFromCanvas(GameObject& object, GameObject& canvas) {
    if (&object == &canvas) return canvasFrame();
    // parent() is not null here, because refresh() found the canvas by walking up this same chain.
    const UiFrame parent = layoutFromCanvas(*object.parent(), canvas);
    return layoutElement(parent, object, object.getComponent<RectTransform>());
}
}  // namespace

bool RectTransform::refresh() {
    GameObject& self = gameObject();
    if (!self.activeInHierarchy()) {
        m_onCanvas = false;
        return false;
    }
    GameObject* canvas = nullptr;
    // The walk goes on to the root without stopping at a match, so the topmost enabled canvas wins
    // and a nested one is laid out like an ordinary element.
    for (GameObject* o = &self; o; o = o->parent())
        if (Canvas* c = o->getComponent<Canvas>(); c && c->isActiveAndEnabled()) canvas = o;
    if (!canvas) {
        m_onCanvas = false;
        return false;
    }
    // layoutFromCanvas never runs layoutElement on the canvas itself, so its own frame has to be
    // stored here.
    if (RectTransform* canvasRect = canvas->getComponent<RectTransform>()) {
        canvasRect->m_frame = canvasFrame();
        canvasRect->m_onCanvas = true;
    }
    if (canvas != &self) layoutFromCanvas(self, *canvas);
    return true;
}

const Mat4& RectTransform::screenToLocal() const {
    // Comparing the matrix itself means no layout path has to remember to invalidate the inverse.
    if (!m_inverseValid || m_inverseOf != m_frame.toScreen) {
        m_inverseOf = m_frame.toScreen;
        m_inverse = glm::inverse(m_frame.toScreen);
        m_inverseValid = true;
    }
    return m_inverse;
}

void RectTransform::reflect(Fields& f) {
    f.add("anchorMin", anchorMin);
    f.add("anchorMax", anchorMax);
    f.add("pivot", pivot);
    f.add("anchoredPosition", anchoredPosition);
    f.add("sizeDelta", sizeDelta);
    f.addReadOnly("screenRect", "vec4", [this] {
        const UiRect r = screenRect();
        return Json::array(
            {jsonFloat(r.min.x), jsonFloat(r.min.y), jsonFloat(r.size().x), jsonFloat(r.size().y)});
    });
}

}  // namespace engine::ui
