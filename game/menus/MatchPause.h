#pragma once
// The desktop's pause of a match. Losing the window's focus, minimising it, or P,
// Pause or the pad's Start during a match opens the pause panel (RESUME, QUIT TO
// MENU) and holds the match: time scale 0, the revive offer's count held, and the app
// paused (sounds stop, every behaviour hears OnApplicationPause). RESUME, Escape or the
// same key goes on where the match stood. QUIT TO MENU asks first; yes ends the match
// as the countdown would (the results pay what was earned so far), or declines a
// revive offer that is up. DESKTOP opens the desktop settings over the panel; going on
// closes them too. The gear's settings panel is another thing: the match goes
// on under it. Nothing pauses once the results are up.

#include "engine/core/Engine.h"

class Timedown;
class reborn;
namespace engine::ui {
class Button;
}

class MatchPause : public engine::Component {
public:
    engine::Handle<engine::GameObject> panel;     // the pause panel
    engine::Handle<engine::ui::Button> resume;    // RESUME (Escape)
    engine::Handle<engine::ui::Button> quit;      // QUIT TO MENU
    engine::Handle<engine::GameObject> confirm;   // "Quit the match?"
    engine::Handle<engine::ui::Button> yes;       // QUIT
    engine::Handle<engine::ui::Button> no;        // KEEP PLAYING (Escape)
    engine::Handle<engine::GameObject> desktop;   // the desktop settings page (DESKTOP)
    engine::Handle<Timedown> timer;               // the match countdown
    engine::Handle<engine::GameObject> gameover;  // the results panel
    engine::Handle<reborn> offer;                 // the revive panel's behaviour
    bool isopen = false;

    // The "pause" action's keys (KeyBindings.h: P, Pause, the pad's START) open and
    // close the panel.
    // Our name among what pauses the app (Engine::pauseApplication).
    static constexpr const char* kPauser = "pause panel";

    // Whether a match is paused now (the revive offer's count waits then).
    static bool paused();

    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    void reflect(engine::Fields& f) override;

    void open();
    void resumefunc();
    void quitfunc();
    void yesfunc();

private:
    bool canPause() const;
    // Closes the panels and lets the app go on, with this time scale.
    void close(float timeScale);
    float m_timeScale = 1.0f;
    bool m_wasInBackground = false;
};
