/*
 * Mirrors the log's errors and exceptions into a list and a text control. Awake registers a
 * listener under this object as key, and OnDestroy removes it by the same key, so the callback's
 * captured pointer is not used after the object is gone. In between, GetMsg appends to both list
 * and text until the list is too long, then leaves the rebuild to ClearMsgList.
 */
#include "game/diagnostics/DebugerView.h"

#include "engine/ui/Text.h"

void DebugerView::Awake() {
    engine::Log::messageReceived().add([this](const std::string& msg, const std::string& trace,
                                              engine::LogType type) { GetMsg(msg, trace, type); },
                                       this);
}

void DebugerView::OnDestroy() {
    engine::Log::messageReceived().remove(this);
}

void DebugerView::GetMsg(const std::string& msg, const std::string&, engine::LogType type) {
    if (type != engine::LogType::Error && type != engine::LogType::Exception) return;
    msgList.push_back(msg);
    if (msgList.size() > kMaxKept) {
        ClearMsgList();
        return;
    }
    if (engine::ui::Text* text = ContentTex.get()) text->text += msg + "\n";
}

void DebugerView::ClearMsgList() {
    engine::ui::Text* text = ContentTex.get();
    if (text) text->text.clear();
    // The 201st message leaves 101 here; the min keeps the range valid when fewer than 100 are
    // held.
    msgList.erase(msgList.begin(),
                  msgList.begin() + static_cast<std::ptrdiff_t>(std::min(kTrimBy, msgList.size())));
    if (!text) return;
    for (const std::string& m : msgList)
        text->text += m + "\n";
}

void DebugerView::reflect(engine::Fields& f) {
    f.add("ContentTex", ContentTex).add("msgList", msgList);
}
