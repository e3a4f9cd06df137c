#include "engine/render/Gui.h"

#include <imgui.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/GuiFrame.h"

namespace engine::gui {

namespace {
// Tracks what each begin needs from its end (the GUI may be absent at either call).
std::vector<bool> g_windowStack, g_scrollStack, g_stickStack;

ImVec2 toWindowPoints(Vec2 referenceTopLeft) {
    const GuiFrame& f = GuiFrame::current();
    const Vec2 p = f.box.fromReference(referenceTopLeft);
    return {p.x, f.windowHeight - p.y};
}
}  // namespace

bool active() { return GuiFrame::current().active && ImGui::GetCurrentContext() != nullptr; }

bool beginWindow(std::string_view title, Vec4 rect) {
    if (!active()) {
        g_windowStack.push_back(false);
        return false;
    }
    const float s = GuiFrame::current().box.scale();
    ImGui::SetNextWindowPos(toWindowPoints({rect.x, rect.y + rect.w}), ImGuiCond_Always);
    ImGui::SetNextWindowSize({rect.z * s, rect.w * s}, ImGuiCond_Always);
    const bool open = ImGui::Begin(std::string(title).c_str(), nullptr,
                                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoCollapse);
    g_windowStack.push_back(true);
    return open;
}

void endWindow() {
    if (g_windowStack.empty()) return;
    const bool began = g_windowStack.back();
    g_windowStack.pop_back();
    if (began && active()) ImGui::End();
}

bool beginScrollView(std::string_view id, Vec2 size, bool stickToBottom) {
    if (!active()) {
        g_scrollStack.push_back(false);
        g_stickStack.push_back(false);
        return false;
    }
    const float s = GuiFrame::current().box.scale();
    const bool open = ImGui::BeginChild(std::string(id).c_str(), {size.x * s, size.y * s}, true);
    g_scrollStack.push_back(true);
    g_stickStack.push_back(stickToBottom);
    return open;
}

Vec2 beginScrollView(Vec2 scrollPosition) {
    // What each scroll view returned last, by id: a caller that passes it back asks for
    // no move, so the GUI's own scrolling (wheel, drag) stands.
    static std::unordered_map<ImGuiID, Vec2> returned;
    if (!active()) {
        g_scrollStack.push_back(false);
        g_stickStack.push_back(false);
        return scrollPosition;
    }
    const float s = GuiFrame::current().box.scale();
    ImGui::BeginChild("scroll", {0.0f, 0.0f}, true, ImGuiWindowFlags_HorizontalScrollbar);
    g_scrollStack.push_back(true);
    g_stickStack.push_back(false);
    const ImGuiID id = ImGui::GetID("");
    auto it = returned.find(id);
    if (it == returned.end() || it->second != scrollPosition) {
        ImGui::SetScrollX(scrollPosition.x * s);
        ImGui::SetScrollY(scrollPosition.y * s);
        return returned[id] = scrollPosition;
    }
    return it->second = Vec2(ImGui::GetScrollX(), ImGui::GetScrollY()) / s;
}

void endScrollView() {
    if (g_scrollStack.empty()) return;
    const bool began = g_scrollStack.back();
    const bool stick = g_stickStack.back();
    g_scrollStack.pop_back();
    g_stickStack.pop_back();
    if (!began || !active()) return;
    if (stick && ImGui::GetScrollY() >= ImGui::GetScrollMaxY() - 1.0f) ImGui::SetScrollHereY(1.0f);
    ImGui::EndChild();
}

void label(std::string_view text, Vec4 color) {
    if (!active()) return;
    ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(color.r, color.g, color.b, color.a));
    ImGui::PushTextWrapPos(0.0f);
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    ImGui::PopTextWrapPos();
    ImGui::PopStyleColor();
}

bool button(std::string_view text) {
    if (!active()) return false;
    return ImGui::Button(std::string(text).c_str());
}

void sameLine() {
    if (active()) ImGui::SameLine();
}

}  // namespace engine::gui
