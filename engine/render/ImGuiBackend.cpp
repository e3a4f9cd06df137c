#include "engine/render/ImGuiBackend.h"

#include <imgui.h>

#include <string>

namespace engine::gui {

bool ImGuiBackend::beginWindow(std::string_view title, Vec4 rect) {
    // ImGui places windows by their top left corner in window points, y down.
    const float s = m_box.scale();
    const Vec2 topLeft = m_box.fromReference({rect.x, rect.y + rect.w});
    ImGui::SetNextWindowPos({topLeft.x, m_windowHeight - topLeft.y}, ImGuiCond_Always);
    ImGui::SetNextWindowSize({rect.z * s, rect.w * s}, ImGuiCond_Always);
    return ImGui::Begin(std::string(title).c_str(), nullptr,
                        ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoCollapse);
}

void ImGuiBackend::endWindow() {
    ImGui::End();
}

bool ImGuiBackend::beginScrollView(std::string_view id, Vec2 size) {
    const float s = m_box.scale();
    return ImGui::BeginChild(std::string(id).c_str(), {size.x * s, size.y * s}, true);
}

void ImGuiBackend::endScrollView(bool stickToBottom) {
    if (stickToBottom && ImGui::GetScrollY() >= ImGui::GetScrollMaxY() - 1.0f)
        ImGui::SetScrollHereY(1.0f);
    ImGui::EndChild();
}

void ImGuiBackend::label(std::string_view text, Vec4 color) {
    ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(color.r, color.g, color.b, color.a));
    ImGui::PushTextWrapPos(0.0f);
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    ImGui::PopTextWrapPos();
    ImGui::PopStyleColor();
}

bool ImGuiBackend::button(std::string_view text) {
    return ImGui::Button(std::string(text).c_str());
}

void ImGuiBackend::sameLine() {
    ImGui::SameLine();
}

}  // namespace engine::gui
