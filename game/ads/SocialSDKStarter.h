#pragma once
// Starts the social service when created: an already started service only hears
// that the app was opened; otherwise it is started with InitCallback and the
// visibility callback. If the service does not come up, nothing more is tried.
//
// While the social service covers the game with its own screen, play stands still:
// the visibility callback sets the time scale to 0, and back to 1 when the game
// shows again.

#include "engine/core/Component.h"

class SocialSDKStarter : public engine::Component {
public:
    void Awake() override;

    // The social service's start-up has finished: open the app if it is up.
    static void InitCallback();
    // The social service shows (true) or hides (false) the game.
    static void OnHideUnity(bool isGameShown);
};
