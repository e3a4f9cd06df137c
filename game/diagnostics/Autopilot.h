#pragma once
// Drives the player's car in the demo match the way a player would: it holds the
// primary pointer down and moves it, so everything goes through the same joystick as
// a finger. It flees rivals stronger than the car, hunts zombies, weaker rivals and
// pickups nearby, rams buildings when nothing better is around, and otherwise roams
// between the street crossings; it counts what it did for the summary.

#include <string>
#include <vector>

#include "engine/core/Engine.h"

class Autopilot : public engine::Component {
public:
    // Where the thumb rests (screen px) and how far it pushes the knob.
    engine::Vec2 pressPoint{540.0f, 700.0f};
    float push = 110.0f;
    // Seconds between choices of a new place to head for.
    float rethinkEvery = 0.25f;

    // Waypoints to roam between (world), filled by the demo from the arena layout.
    std::vector<engine::Vec3> waypoints;

    // What the summary reports.
    float distanceDriven = 0.0f;
    int waypointsReached = 0;

    void Start() override;
    void Update() override;
    void OnDisable() override;
    void reflect(engine::Fields& f) override;

    // Where it is heading now (world), for the inspector and tests.
    engine::Vec3 goal() const { return m_goal; }
    // What it is doing now: "roaming", "hunting a zombie", "fleeing", ...
    const std::string& mood() const { return m_mood; }

    // How far it looks for things to hunt or flee from (world units).
    float huntRange = 70.0f;
    float fleeRange = 40.0f;

private:
    engine::Vec3 chooseGoal(engine::Vec3 from);
    // A target or a threat near the car; false when there is none.
    bool pickTarget(engine::Vec3 from, int level, engine::Vec3& target, bool& flee);
    engine::Vec2 avoid(engine::Vec3 carPos, engine::Vec2 wanted) const;

    engine::Handle<engine::GameObject> m_car;
    engine::Vec3 m_goal{0.0f};
    engine::Vec3 m_lastPos{0.0f};
    float m_thinkTimer = 0.0f;
    bool m_pressed = false;
    std::size_t m_nextWaypoint = 0;
    std::string m_mood = "roaming";
    // Stuck against something that does not give way: roam for a while instead.
    float m_stuckFor = 0.0f;
    float m_roamFor = 0.0f;
    engine::Vec3 m_stuckCheckPos{0.0f};
};
