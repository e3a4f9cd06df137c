#include "engine/render/DebugView.h"

#include <imgui.h>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {
namespace {

ImU32 packColour(Vec4 c) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a));
}

// Cuts the clip-space segment to the part in front of the near plane (z >= -w);
// false when none of it is.
bool clipToNear(Vec4& a, Vec4& b) {
    const float da = a.z + a.w, db = b.z + b.w;
    if (da < 0.0f && db < 0.0f) return false;
    if (da < 0.0f) a = glm::mix(a, b, da / (da - db));
    if (db < 0.0f) b = glm::mix(b, a, db / (db - da));
    return true;
}

}  // namespace

void DebugView::draw(const DebugLines& lines, const CameraPass& pass, const Letterbox& guiFrame,
                     float windowHeight) {
    if (lines.lines().empty()) return;
    const Mat4 viewProjection = pass.projection * pass.view;
    const Vec4 rect = pass.pixelRect;  // reference-screen pixels, origin bottom left
    // Clip space to GUI units, origin top left.
    auto toGui = [&](Vec4 clip) {
        const Vec2 ndc = Vec2(clip) / clip.w;
        const Vec2 reference(rect.x + (ndc.x * 0.5f + 0.5f) * rect.z,
                             rect.y + (ndc.y * 0.5f + 0.5f) * rect.w);
        const Vec2 window = guiFrame.fromReference(reference);
        return ImVec2(window.x, windowHeight - window.y);
    };
    ImDrawList* list = ImGui::GetBackgroundDrawList();
    // Only the camera's own part of the window, so nothing spills into the bars.
    const Vec2 low = guiFrame.fromReference({rect.x, rect.y});
    const Vec2 high = guiFrame.fromReference({rect.x + rect.z, rect.y + rect.w});
    list->PushClipRect(ImVec2(low.x, windowHeight - high.y), ImVec2(high.x, windowHeight - low.y));
    for (const DebugLines::Line& line : lines.lines()) {
        Vec4 a = viewProjection * Vec4(line.from, 1.0f);
        Vec4 b = viewProjection * Vec4(line.to, 1.0f);
        if (!clipToNear(a, b)) continue;
        list->AddLine(toGui(a), toGui(b), packColour(line.colour), 1.5f);
    }
    list->PopClipRect();
}

}  // namespace engine
