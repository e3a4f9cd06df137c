/*
 * Translates gui:: calls into Dear ImGui ones, scaling reference-screen sizes to window points
 * through m_box. Every method calls ensureFrame() first, since ImGui accepts no widgets before its
 * frame has started.
 */
#include "engine/render/ImGuiBackend.h"

#include <imgui.h>

#include <string>

namespace engine::gui {

bool ImGuiBackend::beginWindow(std::string_view title, Vec4 rect) {
    ensureFrame();
    // ImGui places windows by their top left corner in window points, y down.
    const float s = m_box.scale();
    // The rect's y is its bottom edge, so y + height is the top. With y 100, height 200, scale 1,
    // no bars and a window 1000 high, the top is at 300 from below and 700 from above.
    const Vec2 topLeft = m_box.fromReference({rect.x, rect.y + rect.w});
    ImGui::SetNextWindowPos({topLeft.x, m_windowHeight - topLeft.y}, ImGuiCond_Always);
    ImGui::SetNextWindowSize({rect.z * s, rect.w * s}, ImGuiCond_Always);
    return ImGui::Begin(std::string(title).c_str(), nullptr,
                        ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoCollapse);
}

void ImGuiBackend::endWindow() {
    ensureFrame();
    ImGui::End();
}

bool ImGuiBackend::beginScrollView(std::string_view id, Vec2 size) {
    ensureFrame();
    const float s = m_box.scale();
    return ImGui::BeginChild(std::string(id).c_str(), {size.x * s, size.y * s}, true);
}

Vec2 ImGuiBackend::beginScrollViewAt(Vec2 scrollPosition) {
    ensureFrame();
    const float s = m_box.scale();
    ImGui::BeginChild("scroll", {0.0f, 0.0f}, true, ImGuiWindowFlags_HorizontalScrollbar);
    // Taken inside the child, so the id depends on the window that holds it.
    const ImGuiID id = ImGui::GetID("");
    auto it = m_scrollReturned.find(id);
    // Passing back last frame's result leaves the player's scrolling alone; a new id or another
    // value moves the view.
    if (it == m_scrollReturned.end() || it->second != scrollPosition) {
        ImGui::SetScrollX(scrollPosition.x * s);
        ImGui::SetScrollY(scrollPosition.y * s);
        // Returns the request itself, as ImGui applies a set scroll position later and would still
        // report the old one here.
        return m_scrollReturned[id] = scrollPosition;
    }
    return it->second = Vec2(ImGui::GetScrollX(), ImGui::GetScrollY()) / s;
}

void ImGuiBackend::endScrollView(bool stickToBottom) {
    ensureFrame();
    // The maximum dates from the contents ImGui last measured, so a view that was at the end still
    // counts as there after new lines were added. The 1.0f allows for rounding.
    if (stickToBottom && ImGui::GetScrollY() >= ImGui::GetScrollMaxY() - 1.0f)
        ImGui::SetScrollHereY(1.0f);
    ImGui::EndChild();
}

void ImGuiBackend::label(std::string_view text, Vec4 color) {
    ensureFrame();
    ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(color.r, color.g, color.b, color.a));
    ImGui::PushTextWrapPos(0.0f);
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    ImGui::PopTextWrapPos();
    ImGui::PopStyleColor();
}

bool ImGuiBackend::button(std::string_view text) {
    ensureFrame();
    return ImGui::Button(std::string(text).c_str());
}

void ImGuiBackend::sameLine() {
    ensureFrame();
    ImGui::SameLine();
}

}  // namespace engine::gui
