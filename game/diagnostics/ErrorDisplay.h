#pragma once
// A scrolling console of every engine log message, drawn with the immediate-mode GUI
// while `Log` is on (the backquote key or a gamepad's back button switches it). It
// collects messages through the log's single callback slot while it is enabled, and
// keeps its text for its whole life, also while disabled.
//
// The text keeps only the newest 2,000 lines, dropping whole oldest lines, so a long
// session cannot grow it without bound.

#include <string>

#include "engine/core/Engine.h"

class ErrorDisplay : public engine::Component {
public:
    std::string m_logs;  // every message received (the newest 2,000 lines), each ending in "\n"
    bool Log = false;    // draw the console (a scene setting)
    engine::Vec2 m_scroll{0.0f};  // the console's scroll position, kept between draws

    static constexpr std::size_t kMaxLines = 2000;

    // The log callback: appends the message and a line break, for every type.
    void HandleLog(const std::string& logString, const std::string& stackTrace,
                   engine::LogType type);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnGUI() override;
    void reflect(engine::Fields& f) override;

private:
    std::size_t m_lines = 0;  // line breaks in m_logs
};
