#pragma once
// An on-screen list of the latest error and exception messages of the engine's log,
// for testing on a device. It listens from its creation to its destruction; warnings
// and plain log lines are not kept.
//
// The list grows to 201 messages and then drops its oldest 100, so the text is
// rebuilt only once every 100 messages and appended to in between; the text always
// holds the list, oldest first, one message a line.

#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace engine::ui {
class Text;
}

class DebugerView : public engine::Component {
public:
    engine::Handle<engine::ui::Text> ContentTex;  // shows the kept messages (a scene setting)
    std::vector<std::string> msgList;             // oldest first, at most 200 after every update

    static constexpr std::size_t kMaxKept = 200;
    static constexpr std::size_t kTrimBy = 100;

    // The log message listener: keeps errors and exceptions.
    void GetMsg(const std::string& msg, const std::string& stackTrace, engine::LogType type);
    // Drops the oldest 100 messages and rebuilds the text from what is left.
    void ClearMsgList();

    void Awake() override;
    void OnDestroy() override;
    void reflect(engine::Fields& f) override;
};
