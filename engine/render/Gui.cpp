/*
 * Passes each gui:: call to the backend set at that moment and turns it into a no-op when there is
 * none. Each begin records on a stack whether it reached the backend, and the matching end pops
 * that record, so an end is forwarded only if its begin was. This keeps the pairs balanced even if
 * the backend is set or cleared between the two.
 */
#include "engine/render/Gui.h"

#include <vector>

#include "engine/render/GuiBackend.h"

namespace engine::gui {

namespace {
Backend* g_backend = nullptr;
// Tracks what each begin needs from its end (the GUI may be absent at either call).
std::vector<bool> g_windowStack, g_scrollStack, g_stickStack;
}  // namespace

void setBackend(Backend* backend) {
    g_backend = backend;
}

bool active() {
    return g_backend != nullptr;
}

bool beginWindow(std::string_view title, Vec4 rect) {
    if (!active()) {
        g_windowStack.push_back(false);
        return false;
    }
    const bool open = g_backend->beginWindow(title, rect);
    // Records that the begin was made, not what it returned: a window that reports false still
    // needs its end.
    g_windowStack.push_back(true);
    return open;
}

void endWindow() {
    if (g_windowStack.empty()) return;
    const bool began = g_windowStack.back();
    g_windowStack.pop_back();
    if (began && active()) g_backend->endWindow();
}

bool beginScrollView(std::string_view id, Vec2 size, bool stickToBottom) {
    if (!active()) {
        g_scrollStack.push_back(false);
        g_stickStack.push_back(false);
        return false;
    }
    const bool open = g_backend->beginScrollView(id, size);
    g_scrollStack.push_back(true);
    // Kept until endScrollView(), because the backend scrolls to the end only after the contents
    // are in.
    g_stickStack.push_back(stickToBottom);
    return open;
}

void endScrollView() {
    if (g_scrollStack.empty()) return;
    const bool began = g_scrollStack.back();
    const bool stick = g_stickStack.back();
    g_scrollStack.pop_back();
    g_stickStack.pop_back();
    if (began && active()) g_backend->endScrollView(stick);
}

void label(std::string_view text, Vec4 color) {
    if (active()) g_backend->label(text, color);
}

bool button(std::string_view text) {
    return active() && g_backend->button(text);
}

void sameLine() {
    if (active()) g_backend->sameLine();
}

}  // namespace engine::gui
