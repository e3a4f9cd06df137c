#pragma once
// Plays a replay (ReplayFormat.h) back into Input: before each of the game's steps
// the runner calls feedNext(), which feeds the events that step saw first when it was
// recorded, in their order. Markers (a driver's actions: a scene loaded between
// frames, the demo's autopilot) go to the runner's handler.

#include <functional>
#include <string_view>

#include "engine/input/Input.h"
#include "engine/input/ReplayFormat.h"

namespace engine {

class ReplayPlayer {
public:
    using MarkerHandler = std::function<void(std::string_view marker)>;

    ReplayPlayer(Replay replay, MarkerHandler markers)
        : m_replay(std::move(replay)), m_markers(std::move(markers)) {}

    const Replay& replay() const { return m_replay; }
    // Steps fed so far, and in the whole replay.
    long step() const { return m_next; }
    long steps() const { return static_cast<long>(m_replay.steps.size()); }
    bool done() const { return m_next >= steps(); }

    // Feeds the next step's events into `input`; nothing once done().
    void feedNext(Input& input) {
        if (done()) return;
        for (const InputEvent& e : m_replay.steps[static_cast<std::size_t>(m_next)])
            feed(input, e);
        ++m_next;
    }

private:
    void feed(Input& input, const InputEvent& e) {
        using Kind = InputEvent::Kind;
        switch (e.kind) {
            case Kind::PointerDown:
                input.pointerDown(e.at);
                break;
            case Kind::PointerMove:
                input.pointerMove(e.at);
                break;
            case Kind::PointerUp:
                input.pointerUp(e.at);
                break;
            case Kind::Key:
                input.key(e.text, e.down);
                break;
            case Kind::Stick:
                input.setGamepadStick(e.at);
                break;
            case Kind::Text:
                input.feedText(e.text);
                break;
            case Kind::Background:
                input.feedBackground(e.down);
                break;
            case Kind::Marker:
                if (m_markers) m_markers(e.text);
                break;
        }
    }

    Replay m_replay;
    MarkerHandler m_markers;
    long m_next = 0;
};

}  // namespace engine
