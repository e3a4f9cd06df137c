#include "game/diagnostics/ErrorDisplay.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/render/Gui.h"

void ErrorDisplay::OnEnable() {
    engine::Log::setCallback([this](const std::string& text, const std::string& trace,
                                    engine::LogType type) { HandleLog(text, trace, type); });
}

// Clears the slot even when someone else has registered there since: there is one
// slot and no way to tell whose callback it holds.
void ErrorDisplay::OnDisable() {
    engine::Log::setCallback(nullptr);
}

void ErrorDisplay::HandleLog(const std::string& logString, const std::string&, engine::LogType) {
    m_logs += logString;
    m_logs += '\n';
    m_lines += static_cast<std::size_t>(std::count(logString.begin(), logString.end(), '\n')) + 1;
    if (m_lines <= kMaxLines) return;
    // Drop the oldest whole lines: cut after the (excess)th line break.
    std::size_t cut = 0;
    for (std::size_t drop = m_lines - kMaxLines; drop > 0; --drop)
        cut = m_logs.find('\n', cut) + 1;
    m_logs.erase(0, cut);
    m_lines = kMaxLines;
}

void ErrorDisplay::Update() {
    const engine::Input* input = engine::Input::get();
    if (input && input->actionWentDown("console")) Log = !Log;
}

void ErrorDisplay::OnGUI() {
    if (!Log) return;
    // The console over the upper part of the screen (reference pixels, origin bottom left).
    engine::gui::beginWindow("Log", {30.0f, 860.0f, 1020.0f, 1030.0f});
    m_scroll = engine::gui::beginScrollView(m_scroll);
    engine::gui::label(m_logs);
    engine::gui::endScrollView();
    engine::gui::endWindow();
}

void ErrorDisplay::reflect(engine::Fields& f) {
    f.add("m_logs", m_logs).add("Log", Log).add("m_scroll", m_scroll);
}
