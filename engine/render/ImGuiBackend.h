#pragma once
// The gui:: calls drawn with Dear ImGui. Private to the window: it owns one and sets
// it as the GUI backend around the OnGUI pass. ImGui's frame starts at the first call
// that draws something, so a frame with no GUI on screen (nearly every frame of play)
// costs ImGui nothing.

#include <functional>
#include <unordered_map>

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

    // What starts ImGui's frame (its backends' and its own NewFrame), run by
    // ensureFrame() at most once between two resetFrame()s.
    void setFrameStart(std::function<void()> start) { m_start = std::move(start); }
    // Starts this frame's ImGui frame if it has not started: before any ImGui call.
    void ensureFrame() {
        if (m_frameOpen) return;
        m_frameOpen = true;
        if (m_start) m_start();
    }
    // Whether this frame's ImGui frame has started (and so must be rendered).
    bool frameOpen() const { return m_frameOpen; }
    // A new frame of the window: nothing started yet.
    void resetFrame() { m_frameOpen = false; }

    bool beginWindow(std::string_view title, Vec4 rect) override;
    void endWindow() override;
    bool beginScrollView(std::string_view id, Vec2 size) override;
    Vec2 beginScrollViewAt(Vec2 scrollPosition) override;
    void endScrollView(bool stickToBottom) override;
    void label(std::string_view text, Vec4 color) override;
    bool button(std::string_view text) override;
    void sameLine() override;

private:
    // What each positioned scroll view returned last, by id: a caller passing it back
    // asks for no move, so the GUI's own scrolling (wheel, drag) stands.
    std::unordered_map<unsigned, Vec2> m_scrollReturned;
    std::function<void()> m_start;
    bool m_frameOpen = false;
    Letterbox m_box;
    float m_windowHeight = 0.0f;
};

}  // namespace engine::gui
