#pragma once
// The revive offer, shown instead of the results when the player's car is wrecked
// while the record's `isreborn` is set (once a match: the menu sets it at the start,
// a revive clears it). It stops the match (time scale 0) and counts down from 10 by
// frames, 40 frames a step, so the count runs while the match stands still; at -1,
// or on "cancel", the results follow. A frame is a step of 1/60 s of unscaled time
// (engine/core/FrameSteps.h), so the offer lasts about 7.3 s at any frame rate; a
// full-screen ad holds the whole game, the count with it, and the pause panel holds
// the count. A rewarded video from the ad mediation revives
// the car where it died, with its level and experience; its collider comes back 3
// seconds of game time later, so the revived car is not wrecked again at once.

#include "engine/core/Engine.h"
#include "engine/core/FrameSteps.h"
#include "engine/core/Roster.h"

class PlayerC;
namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

class reborn : public engine::Component {
public:
    engine::Handle<engine::ui::Button> brebron;   // revive: ask for a video
    engine::Handle<engine::ui::Button> cancel;    // decline
    engine::Handle<engine::GameObject> gameover;  // the results panel
    engine::Handle<engine::ui::Text> text;        // the countdown number
    engine::Handle<engine::GameObject>
        cardlist;  // the car's model container; its parent is the car
    engine::Handle<PlayerC> playerC;
    // What wrecked the car ("Rammed by NAME (LV n)", "Caught in the explosion"), set
    // each time the offer shows.
    engine::Handle<engine::ui::Text> causetext;
    int time = 10;  // shown countdown
    int idx = 0;    // frames (1/60 s steps) since the panel was first shown

    // The countdown shown on frame `idx`: 10 - idx / 40.
    static int countdownAt(int frame) { return 10 - frame / 40; }
    static constexpr float kColliderDelay = 3.0f;

    // Every woken revive offer; the shown one is roster.firstShown().
    static inline engine::Roster<reborn> roster;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    void brebronfunc();
    void cancelfunc();
    // The mediation's reward: revive the car.
    void RewardedVideoAdRewardedEvent();
    void reflect(engine::Fields& f) override;

private:
    // Runs on the car's controller, so it outlives this panel being hidden.
    static engine::Routine openbox(engine::Handle<engine::GameObject> cardlist);
    bool m_subscribed = false;
    engine::FrameSteps m_steps;
};
