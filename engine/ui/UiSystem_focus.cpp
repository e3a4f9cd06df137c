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

bool UiSystem::uncovered(const Node& n) const {
    // A press at its centre would land on it: no panel lies over it, it is on screen.
    return hitAt(centreOf(n.frame)).handler == handlerOf(&n);
}

bool UiSystem::reachable(const Node& n) const {
    return isInteractable(handlerOf(&n)) && uncovered(n);
}

const UiSystem::Node* UiSystem::nodeOf(const UiBehaviour* handler) const {
    if (!handler) return nullptr;
    for (const Node& n : m_nodes)
        if (handlerOf(&n) == handler) return &n;
    return nullptr;
}

bool UiSystem::focusRingDrawn() {
    if (!focusRingShown()) return false;
    layoutPass();
    const Node* n = nodeOf(m_keyFocus.get());
    return n && uncovered(*n);
}

void UiSystem::setKeyFocus(const Node* n) {
    m_keyFocus = n ? handlerOf(n) : nullptr;
    if (!n) return;
    m_keyFocusAt = centreOf(n->frame);
    m_keyFocusParent = n->object->parent();
}

void UiSystem::resolveFocus() {
    std::erase_if(m_focusReturn,
                  [](const Handle<UiBehaviour>& h) { return !h || !h->isActiveAndEnabled(); });
    const Node* current = nodeOf(m_keyFocus.get());
    if (current && uncovered(*current)) {
        // Still on screen (perhaps no longer interactable: the ring stays, a press does
        // nothing). Whatever waits to be returned to and is uncovered now has no panel
        // over it any more: nothing to return from.
        setKeyFocus(current);
        std::erase_if(m_focusReturn, [this](const Handle<UiBehaviour>& h) {
            const Node* n = nodeOf(h.get());
            return n && uncovered(*n);
        });
        return;
    }
    if (current) {
        // A panel opened over it: the keys go into the panel, and come back here
        // when the panel closes.
        if (std::find(m_focusReturn.begin(), m_focusReturn.end(), m_keyFocus) ==
            m_focusReturn.end())
            m_focusReturn.push_back(m_keyFocus);
        m_keyFocus.reset();
        m_keyFocusParent.reset();
        return;
    }
    // Gone (hidden, switched off, destroyed), or no focus yet. A panel that closed
    // hands the focus back to what had it when the panel opened ...
    for (std::size_t i = m_focusReturn.size(); i-- > 0;) {
        const Node* n = nodeOf(m_focusReturn[i].get());
        if (!n || !uncovered(*n)) continue;
        m_focusReturn.resize(i);
        setKeyFocus(n);
        return;
    }
    // ... and an element that made way for a sibling in the same place (a price
    // button for the free-video button) hands it to that one, pressable yet or not.
    if (const GameObject* parent = m_keyFocusParent.get(); parent && parent->activeInHierarchy())
        for (const Node& n : m_nodes) {
            const UiBehaviour* handler = handlerOf(&n);
            if (!handler || n.object->parent() != parent || !uncovered(n)) continue;
            if (n.button && !n.button->navigable) continue;
            const Vec2 local(glm::inverse(n.frame.toScreen) * Vec4(m_keyFocusAt, 0.0f, 1.0f));
            if (n.frame.rect.contains(local)) {
                setKeyFocus(&n);
                return;
            }
        }
    m_keyFocus.reset();
    m_keyFocusParent.reset();
}

void UiSystem::noteClickFocus(UiBehaviour* clicked) {
    // A click moves the keyboard focus too, as in a browser: the next Return presses
    // what was clicked, and Escape on the panel it opened comes back to it. Only
    // elements the ring may visit take it (the match's gear does not).
    if (clicked->uiKind() == UiKind::Button && !static_cast<Button*>(clicked)->navigable) return;
    resolveFocus();  // the element it leaves may wait under a panel
    if (const Node* n = nodeOf(clicked)) setKeyFocus(n);
}

bool UiSystem::navigationKeyWentDown(const Input& input) const {
    if (m_focused) return false;
    if (anyWentDown(input, kMoveKeys) || input.actionWentDown("confirm") ||
        input.actionWentDown("back"))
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
    const Node* current = nodeOf(m_keyFocus.get());
    if (!current) {
        // The ring starts on the biggest element: the screen's main action (the start
        // button, a panel's confirm button).
        setKeyFocus(*std::max_element(
            candidates.begin(), candidates.end(), [](const Node* a, const Node* b) {
                const Vec2 sa = a->frame.rect.size(), sb = b->frame.rect.size();
                return sa.x * sa.y < sb.x * sb.y;
            }));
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
    if (best) setKeyFocus(best);
}

void UiSystem::tabFocus(bool back) {
    // Reading order: top to bottom, left to right. The element under the ring counts
    // even when it can no longer be pressed, so Tab goes on from where it is.
    std::vector<const Node*> order = focusCandidates(true);
    const Node* current = nodeOf(m_keyFocus.get());
    if (current && std::find(order.begin(), order.end(), current) == order.end())
        order.push_back(current);
    if (order.empty()) return;
    std::stable_sort(order.begin(), order.end(), [](const Node* a, const Node* b) {
        const Vec2 pa = centreOf(a->frame), pb = centreOf(b->frame);
        if (std::abs(pa.y - pb.y) > 40.0f) return pa.y > pb.y;
        return pa.x < pb.x;
    });
    const auto at = std::find(order.begin(), order.end(), current);
    std::size_t next = 0;
    if (at != order.end()) {
        const std::size_t i = static_cast<std::size_t>(at - order.begin());
        next = back ? (i + order.size() - 1) % order.size() : (i + 1) % order.size();
    }
    setKeyFocus(order[next]);
}

void UiSystem::handleNavigation(Input& input) {
    // A pointer that moves or presses takes over from the keys: the ring hides, the
    // focus stays where it was for the next key.
    if (m_ringShown && (input.pointerWentDown() || input.pointerPosition() != m_ringPointer))
        m_ringShown = false;
    if (m_focused) return;  // the keys are typing
    if (glm::length(input.gamepadStick()) < 0.3f) m_stickArmed = true;
    if (!navigationKeyWentDown(input)) return;

    // Every key shows the ring and acts at once, the first after a mouse move too:
    // Tab and the arrows move the focus, Return presses it. Only when nothing has the
    // focus yet does the key just place the ring (on the screen's main action, or the
    // first element for Tab).
    m_ringShown = true;
    m_ringPointer = input.pointerPosition();
    resolveFocus();

    if (input.actionWentDown("back")) {
        const std::vector<const Node*> all = focusCandidates(false);
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            if ((*it)->button && (*it)->button->cancel) {
                (*it)->button->onClick.raise();
                // The panel it closed hands the focus back to the button that opened it.
                layoutPass();
                resolveFocus();
                return;
            }
        return;
    }

    if (input.actionWentDown("confirm")) {
        UiBehaviour* target = m_keyFocus.get();
        if (!target) {
            moveFocus(Vec2(0.0f));
            return;
        }
        if (!isInteractable(target)) return;
        if (target->uiKind() == UiKind::Button) {
            static_cast<Button*>(target)->onClick.raise();
        } else if (target->uiKind() == UiKind::InputField) {
            static_cast<InputField*>(target)->activate();
        }
        return;
    }

    if (input.keyWentDown("Tab")) {
        tabFocus(input.keyHeld("Left Shift") || input.keyHeld("Right Shift"));
        return;
    }

    Vec2 direction(0.0f);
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
    if (direction.x != 0.0f) {
        UiBehaviour* target = m_keyFocus.get();
        if (target && target->uiKind() == UiKind::Button && isInteractable(target))
            if (auto* b = static_cast<Button*>(target); b->stepper) {
                b->onStep.raise(direction.x > 0.0f ? 1 : -1);
                return;
            }
    }
    moveFocus(m_keyFocus ? direction : Vec2(0.0f));
}

}  // namespace engine::ui
