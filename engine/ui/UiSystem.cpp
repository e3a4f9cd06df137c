#include "engine/ui/UiSystem.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Records.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace engine::ui {
namespace {

// Sibling indices from the root down: the order canvases of equal sort order draw in.
std::vector<int> hierarchyKey(const GameObject& o) {
    std::vector<int> key;
    for (const GameObject* p = &o; p; p = p->parent())
        key.push_back(p->siblingIndex());
    std::reverse(key.begin(), key.end());
    return key;
}

}  // namespace

bool isInteractable(const UiBehaviour* handler) {
    if (!handler || !handler->isActiveAndEnabled()) return false;
    if (handler->uiKind() == UiKind::Button)
        return static_cast<const Button*>(handler)->interactable;
    if (handler->uiKind() == UiKind::InputField)
        return static_cast<const InputField*>(handler)->interactable;
    return false;
}

UiSystem& UiSystem::install(Engine& engine, Options options) {
    // Scripts read the focus ring as "@Ui.focus" (the focused element's path, or null)
    // and "@Ui.ring" (whether it is drawn).
    registerRecord("Ui", [](Fields& f) {
        f.addReadOnly("focus", "string", [] {
            UiSystem* ui = UiSystem::get();
            UiBehaviour* focus = ui ? ui->keyboardFocus() : nullptr;
            return focus ? Json(focus->gameObject().path()) : Json(nullptr);
        });
        f.addReadOnly("ring", "bool", [] {
            UiSystem* ui = UiSystem::get();
            return Json(ui && ui->focusRingDrawn());
        });
    });
    return *engine.addSubsystem(std::make_unique<UiSystem>(std::move(options)));
}

UiSystem* UiSystem::get() {
    Engine* e = Engine::currentOrNull();
    return e ? e->subsystem<UiSystem>() : nullptr;
}

UiSystem::UiSystem(Options options)
    : m_options(std::move(options)), m_fonts(m_options.fontDirectory) {}

UiSystem::~UiSystem() = default;

void UiSystem::registerCanvas(Canvas* canvas) {
    if (std::find(m_canvases.begin(), m_canvases.end(), canvas) == m_canvases.end())
        m_canvases.push_back(canvas);
}

void UiSystem::unregisterCanvas(Canvas* canvas) {
    m_canvases.erase(std::remove(m_canvases.begin(), m_canvases.end(), canvas), m_canvases.end());
}

void UiSystem::sceneUnloading() {
    m_keyFocus.reset();
    m_keyFocusParent.reset();
    m_focusReturn.clear();
    m_ringShown = false;
    m_press.reset();
    m_pressOnUi = false;
    m_focused.reset();
    m_nodes.clear();
}

// ---- layout ---------------------------------------------------------------------

void UiSystem::layoutPass() {
    m_nodes.clear();
    std::vector<Canvas*> roots;
    for (Canvas* c : m_canvases)
        if (c->isActiveAndEnabled() && c->isRootCanvas()) roots.push_back(c);
    if (roots.size() > 1) {
        std::vector<std::pair<std::vector<int>, Canvas*>> keyed;
        for (Canvas* c : roots)
            keyed.emplace_back(hierarchyKey(c->gameObject()), c);
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
            if (a.second->sortOrder != b.second->sortOrder)
                return a.second->sortOrder < b.second->sortOrder;
            return a.first < b.first;
        });
        for (std::size_t i = 0; i < roots.size(); ++i)
            roots[i] = keyed[i].second;
    }
    const UiFrame screen = canvasFrame();
    for (Canvas* c : roots) {
        GameObject& o = c->gameObject();
        // The canvas object itself: its rectangle is the screen.
        if (RectTransform* rt = o.getComponent<RectTransform>()) rt->refresh();
        Node node;
        node.object = &o;
        node.frame = screen;
        node.draw = screen.toScreen;
        bool any = false;
        for (const auto& comp : o.components())
            if (auto* u = dynamic_cast<UiBehaviour*>(comp.get()); u && u->isActiveAndEnabled()) {
                if (u->uiKind() == UiKind::Image) node.image = static_cast<Image*>(u), any = true;
                if (u->uiKind() == UiKind::Text) node.text = static_cast<Text*>(u), any = true;
            }
        if (any) m_nodes.push_back(node);
        for (const auto& child : o.children())
            if (child->activeSelf()) visit(*child, screen, nullptr);
    }
}

void UiSystem::visit(GameObject& object, const UiFrame& parent, const Mat4* correction) {
    Node node;
    node.object = &object;
    RectTransform* rect = nullptr;
    bool drawn = false;
    for (const auto& comp : object.components()) {
        auto* u = dynamic_cast<UiBehaviour*>(comp.get());
        if (!u) continue;
        switch (u->uiKind()) {
            case UiKind::Rect:
                rect = static_cast<RectTransform*>(u);
                break;
            case UiKind::Image:
                node.image = static_cast<Image*>(u);
                break;
            case UiKind::Text:
                node.text = static_cast<Text*>(u);
                break;
            case UiKind::Button:
                node.button = static_cast<Button*>(u);
                break;
            case UiKind::InputField:
                node.input = static_cast<InputField*>(u);
                break;
            case UiKind::Canvas:
                break;  // a nested canvas draws in place
        }
    }
    if (node.image && !node.image->isActiveAndEnabled()) node.image = nullptr;
    if (node.text && !node.text->isActiveAndEnabled()) node.text = nullptr;
    if (node.button && !node.button->isActiveAndEnabled()) node.button = nullptr;
    if (node.input && !node.input->isActiveAndEnabled()) node.input = nullptr;
    // Graphics need a rectangle to draw in.
    if (!rect) node.image = nullptr, node.text = nullptr;

    node.frame = layoutElement(parent, object, rect);
    node.draw = correction ? *correction * node.frame.toScreen : node.frame.toScreen;

    Mat4 pressed;
    if (node.button) {
        Button& b = *node.button;
        if (Graphic* g = b.targetGraphic.get()) g->stateTint = b.stateColor();
        if (b.m_pressed && b.pressedScale != 1.0f) {
            // Shrink about the pivot, children too: correction' = C * M * S * M^-1.
            const Mat4& m = node.frame.toScreen;
            pressed = (correction ? *correction : Mat4(1.0f)) * m *
                      glm::scale(Mat4(1.0f), Vec3(b.pressedScale, b.pressedScale, 1.0f)) *
                      glm::inverse(m);
            correction = &pressed;
            node.draw = pressed * node.frame.toScreen;
        }
    }
    if (node.input) node.input->refreshGraphics();
    drawn = node.image || node.text || node.button || node.input;
    if (drawn) m_nodes.push_back(node);
    for (const auto& child : object.children())
        if (child->activeSelf()) visit(*child, node.frame, correction);
}

// ---- pointer --------------------------------------------------------------------

UiSystem::Hit UiSystem::hitAt(Vec2 p) const {
    for (auto it = m_nodes.rbegin(); it != m_nodes.rend(); ++it) {
        const Node& n = *it;
        const bool target =
            (n.image && n.image->raycastTarget) || (n.text && n.text->raycastTarget);
        if (!target) continue;
        const Mat4 inverse = glm::inverse(n.frame.toScreen);
        const Vec2 local(inverse * Vec4(p, 0.0f, 1.0f));
        if (!n.frame.rect.contains(local)) continue;
        // The handler is the nearest button or input field from the target upwards.
        Hit hit{n.object, nullptr};
        for (GameObject* o = n.object; o && !hit.handler; o = o->parent())
            for (const auto& comp : o->components()) {
                auto* u = dynamic_cast<UiBehaviour*>(comp.get());
                if (u && u->isActiveAndEnabled() &&
                    (u->uiKind() == UiKind::Button || u->uiKind() == UiKind::InputField)) {
                    hit.handler = u;
                    break;
                }
            }
        return hit;
    }
    return {};
}

GameObject* UiSystem::raycast(Vec2 screenPoint) {
    layoutPass();
    return hitAt(screenPoint).object;
}

void UiSystem::handlePointer(Input& input, bool laidOut) {
    const Vec2 p = input.pointerPosition();
    if (input.pointerWentDown()) {
        const Hit hit = hitAt(p);
        m_press.reset();
        m_pressOnUi = false;
        if (isInteractable(hit.handler)) {
            m_press = hit.handler;
            m_pressOnUi = true;
        }
        if (InputField* f = m_focused.get(); f && hit.handler != f) setFocus(nullptr, true);
    }
    input.setPointerOverUi(m_pressOnUi && (input.pointerHeld() || input.pointerWentUp()));

    // A held button shows as pressed while the pointer is still on it. Without this
    // frame's layout no press is running, and the frame that ended the last one (laid
    // out) already let go of every button.
    UiBehaviour* pressed = m_press.get();
    const bool heldOver = pressed && input.pointerHeld() && hitAt(p).handler == pressed;
    if (laidOut)
        for (Node& n : m_nodes)
            if (n.button) n.button->m_pressed = heldOver && n.button == pressed;

    if (input.pointerWentUp()) {
        m_press.reset();
        if (pressed && isInteractable(pressed) && hitAt(p).handler == pressed) {
            // Listeners may change the tree; nothing below looks at the nodes again.
            noteClickFocus(pressed);
            if (pressed->uiKind() == UiKind::Button) {
                Button* b = static_cast<Button*>(pressed);
                b->m_pressed = false;
                b->onClick.raise();
            } else {
                static_cast<InputField*>(pressed)->activate();
            }
        }
    }
}

void UiSystem::handleTyping(Input& input) {
    InputField* field = m_focused.get();
    if (!field) return;
    if (!field->isActiveAndEnabled() || !field->interactable) {
        setFocus(nullptr, true);
        return;
    }
    const std::string typed = input.takeText();
    if (!typed.empty()) field->insertTyped(typed);
    if (m_focused.get() != field) return;  // a listener moved the focus
    if (input.keyWentDown("Backspace")) field->backspace();
    if (input.keyWentDown("Delete")) field->deleteForward();
    if (input.keyWentDown("Left")) field->moveCaret(-1);
    if (input.keyWentDown("Right")) field->moveCaret(1);
    if (input.keyWentDown("Escape") || input.keyWentDown(kPadB)) {
        field->cancel();
    } else if (input.keyWentDown("Return") || input.keyWentDown(kPadA)) {
        field->deactivate();
    }
}

InputField* UiSystem::focusedField() const {
    return m_focused.get();
}

void UiSystem::setFocus(InputField* field, bool sendEndEdit) {
    InputField* old = m_focused.get();
    if (old == field) return;
    m_focused = field;
    if (field) {
        const Engine* e = Engine::currentOrNull();
        m_focusTime = e ? e->time().unscaledTime : 0.0;
    }
    if (old && sendEndEdit) old->onEndEdit.raise(old->text());
}

// ---- frame ----------------------------------------------------------------------

void UiSystem::beginFrame() {
    Input* input = Input::get();
    // The pointer pass needs this frame's layout only while a press starts or runs;
    // otherwise nothing looks at it before the end of the frame (conversions lay out
    // what they touch themselves), so idle frames skip the walk.
    const bool laidOut =
        !input || input->pointerWentDown() || m_press || navigationKeyWentDown(*input);
    if (laidOut) layoutPass();
    if (!input) return;
    handlePointer(*input, laidOut);
    // Before typing: the Return that ends an edit must not also press the field again.
    const InputField* editing = m_focused.get();
    handleNavigation(*input);
    // And the key that starts an edit (Return, Space, the pad's A) must not also end
    // it, nor type itself into the field.
    if (m_focused && m_focused.get() != editing) {
        input->takeText();
        return;
    }
    handleTyping(*input);
}

void UiSystem::endFrame() {
    // What this frame's listeners did (a panel opened or closed, a button swapped for
    // another) moves the ring now, so it is drawn where the next key will act.
    if (focusRingShown() || (m_ringShown && !m_focusReturn.empty())) {
        layoutPass();
        resolveFocus();
        if (m_options.drawEachFrame) buildDrawList();
        return;
    }
    if (m_options.drawEachFrame) rebuildDrawList();
}

void UiSystem::rebuildDrawList() {
    layoutPass();
    buildDrawList();
}

}  // namespace engine::ui
