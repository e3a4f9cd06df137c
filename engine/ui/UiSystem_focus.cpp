// The keyboard and gamepad focus ring: which elements can take it, how the keys move
// it, and what pressing does. Drawing is in UiSystem_draw.cpp.

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {
namespace {

constexpr const char* kMoveKeys[] = {"Up",
                                     "Down",
                                     "Left",
                                     "Right",
                                     "Tab",
                                     UiSystem::kPadUp,
                                     UiSystem::kPadDown,
                                     UiSystem::kPadLeft,
                                     UiSystem::kPadRight};
constexpr const char* kPressKeys[] = {"Return", "Space", UiSystem::kPadA};
constexpr const char* kCancelKeys[] = {"Escape", UiSystem::kPadB};

template <std::size_t N>
bool anyWentDown(const Input& input, const char* const (&keys)[N]) {
    for (const char* k : keys)
        if (input.keyWentDown(k)) return true;
    return false;
}

Vec2 centreOf(const UiFrame& frame) {
    return Vec2(frame.toScreen * Vec4(frame.rect.center(), 0.0f, 1.0f));
}

template <typename NodeT>
UiBehaviour* handlerOf(const NodeT* n) {
    return n->button ? static_cast<UiBehaviour*>(n->button) : static_cast<UiBehaviour*>(n->input);
}

}  // namespace

bool UiSystem::reachable(const Node& n) const {
    UiBehaviour* handler = handlerOf(&n);
    // Covered by a panel (or off screen): a press at its centre would not reach it.
    return isInteractable(handler) && hitAt(centreOf(n.frame)).handler == handler;
}

bool UiSystem::focusRingDrawn() {
    if (!focusRingShown()) return false;
    layoutPass();
    const UiBehaviour* focus = m_keyFocus.get();
    for (const Node& n : m_nodes)
        if (n.button == focus || n.input == focus) return reachable(n);
    return false;
}

bool UiSystem::navigationKeyWentDown(const Input& input) const {
    if (m_focused) return false;
    if (anyWentDown(input, kMoveKeys) || anyWentDown(input, kPressKeys) ||
        anyWentDown(input, kCancelKeys))
        return true;
    return glm::length(input.gamepadStick()) > 0.6f && m_stickArmed;
}

std::vector<const UiSystem::Node*> UiSystem::focusCandidates(bool navigableOnly) const {
    std::vector<const Node*> out;
    for (const Node& n : m_nodes) {
        if (navigableOnly && n.button && !n.button->navigable) continue;
        if (reachable(n)) out.push_back(&n);
    }
    return out;
}

void UiSystem::moveFocus(Vec2 direction) {
    const std::vector<const Node*> candidates = focusCandidates(true);
    if (candidates.empty()) return;
    const Node* current = nullptr;
    for (const Node* n : candidates)
        if (m_keyFocus && handlerOf(n) == m_keyFocus.get()) current = n;
    if (!current) {
        // The ring starts on the biggest element: the screen's main action (the start
        // button, a panel's confirm button).
        const Node* first = *std::max_element(
            candidates.begin(), candidates.end(), [](const Node* a, const Node* b) {
                const Vec2 sa = a->frame.rect.size(), sb = b->frame.rect.size();
                return sa.x * sa.y < sb.x * sb.y;
            });
        m_keyFocus = handlerOf(first);
        return;
    }
    if (direction == Vec2(0.0f)) return;
    const Vec2 from = centreOf(current->frame);
    const Node* best = nullptr;
    float bestScore = 1e30f;
    for (const Node* n : candidates) {
        if (n == current) continue;
        const Vec2 d = centreOf(n->frame) - from;
        const float along = glm::dot(d, direction);
        if (along <= 1.0f) continue;
        const float across = std::abs(d.x * direction.y - d.y * direction.x);
        const float score = along + 2.5f * across;
        if (score < bestScore) bestScore = score, best = n;
    }
    if (best) m_keyFocus = handlerOf(best);
}

void UiSystem::handleNavigation(Input& input) {
    // A pointer that moves or presses takes over from the keys.
    if (m_ringShown && (input.pointerWentDown() || input.pointerPosition() != m_ringPointer))
        m_ringShown = false;
    if (m_focused) return;  // the keys are typing
    if (glm::length(input.gamepadStick()) < 0.3f) m_stickArmed = true;
    if (!navigationKeyWentDown(input)) return;

    const bool wasShown = focusRingShown();
    auto showRing = [&] {
        m_ringShown = true;
        m_ringPointer = input.pointerPosition();
    };

    if (anyWentDown(input, kCancelKeys)) {
        const std::vector<const Node*> all = focusCandidates(false);
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            if ((*it)->button && (*it)->button->cancel) {
                (*it)->button->onClick.raise();
                return;
            }
        return;
    }

    Vec2 direction(0.0f);
    const bool back = input.keyHeld("Left Shift") || input.keyHeld("Right Shift");
    if (input.keyWentDown("Up") || input.keyWentDown(kPadUp)) direction = {0, 1};
    if (input.keyWentDown("Down") || input.keyWentDown(kPadDown)) direction = {0, -1};
    if (input.keyWentDown("Left") || input.keyWentDown(kPadLeft)) direction = {-1, 0};
    if (input.keyWentDown("Right") || input.keyWentDown(kPadRight)) direction = {1, 0};
    const Vec2 stick = input.gamepadStick();
    if (direction == Vec2(0.0f) && m_stickArmed && glm::length(stick) > 0.6f) {
        m_stickArmed = false;
        direction = std::abs(stick.x) > std::abs(stick.y) ? Vec2(stick.x > 0 ? 1 : -1, 0)
                                                          : Vec2(0, stick.y > 0 ? 1 : -1);
    }

    // Is the focus still on something the keys can reach?
    bool focusValid = false;
    for (const Node* n : focusCandidates(true))
        if (m_keyFocus && handlerOf(n) == m_keyFocus.get()) focusValid = true;
    if (!focusValid) m_keyFocus.reset();

    if (anyWentDown(input, kPressKeys)) {
        UiBehaviour* target = m_keyFocus.get();
        if (!wasShown || !target) {
            moveFocus(Vec2(0.0f));
            showRing();
            return;
        }
        showRing();
        if (target->uiKind() == UiKind::Button) {
            static_cast<Button*>(target)->onClick.raise();
        } else if (target->uiKind() == UiKind::InputField) {
            static_cast<InputField*>(target)->activate();
        }
        return;
    }

    if (input.keyWentDown("Tab")) {
        // Reading order: top to bottom, left to right.
        std::vector<const Node*> order = focusCandidates(true);
        std::stable_sort(order.begin(), order.end(), [](const Node* a, const Node* b) {
            const Vec2 pa = centreOf(a->frame), pb = centreOf(b->frame);
            if (std::abs(pa.y - pb.y) > 40.0f) return pa.y > pb.y;
            return pa.x < pb.x;
        });
        if (!order.empty()) {
            std::size_t at = order.size();
            for (std::size_t i = 0; i < order.size(); ++i)
                if (m_keyFocus && handlerOf(order[i]) == m_keyFocus.get()) at = i;
            std::size_t next = 0;
            if (at != order.size())
                next = back ? (at + order.size() - 1) % order.size() : (at + 1) % order.size();
            const Node* n = order[next];
            if (wasShown || at == order.size()) m_keyFocus = handlerOf(n);
        }
        showRing();
        return;
    }

    // The first key shows where the ring is; the next ones move it.
    if (!wasShown || !m_keyFocus) {
        if (!m_keyFocus) moveFocus(Vec2(0.0f));
    } else {
        moveFocus(direction);
    }
    showRing();
}

}  // namespace engine::ui
