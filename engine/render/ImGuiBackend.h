#pragma once
// The gui:: calls drawn with Dear ImGui. Private to the window: it owns one and sets
// it as the GUI backend between ImGui's new frame and its render.

#include "engine/render/GuiBackend.h"
#include "engine/render/Letterbox.h"

namespace engine::gui {

class ImGuiBackend final : public Backend {
public:
    // Where the reference screen sits in the window this frame, in window points.
    void setFrame(Letterbox box, float windowHeight) {
        m_box = box;
        m_windowHeight = windowHeight;
    }

    bool beginWindow(std::string_view title, Vec4 rect) override;
    void endWindow() override;
    bool beginScrollView(std::string_view id, Vec2 size) override;
    void endScrollView(bool stickToBottom) override;
    void label(std::string_view text, Vec4 color) override;
    bool button(std::string_view text) override;
    void sameLine() override;

private:
    Letterbox m_box;
    float m_windowHeight = 0.0f;
};

}  // namespace engine::gui
