#pragma once
// The player's car: spawns at a random point, shows the chosen car model, reads the
// floating on-screen joystick (or the arrow keys, WASD, a gamepad stick) and on every
// physics step turns toward the joystick direction and drives forward. Rams into
// buildings freeze it briefly; a stronger rival or the explosion kills it, and one
// second later the revive or results panel opens.
//
// Against a wall (the arena barrier, a building, anything solid that is not a car)
// the car slides: of each step's forward move, the part into a wall it touched in
// the last physics step is dropped and the part along the wall is kept. The turn and
// the speed of the step are the driving rule's own; the wall only takes away.
// The names in this file are the game's own (see CONTRIBUTING.md): keep their spelling.

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Roster.h"

class Carinfo;
namespace engine {
class ParticleSystem;
}

class PlayerC : public engine::Component {
public:
    float speed = 10.0f;  // replaced every physics step by the Carinfo speed stat
    engine::Handle<engine::GameObject> rocker;       // joystick base, hidden while no press
    engine::Handle<engine::GameObject> rockerpoint;  // joystick knob, child of the base
    engine::Vec2 rockerpos{0.0f};              // joystick centre: where the press began (screen px)
    float maxdis = 120.0f;                     // largest knob distance from the centre (screen px)
    engine::Handle<engine::GameObject> cargo;  // container of the car models
    std::vector<engine::Handle<engine::GameObject>> carlist;
    engine::Handle<Carinfo> carinfo;
    engine::Handle<engine::ParticleSystem> leftsmook;
    engine::Handle<engine::ParticleSystem> rightsmook;
    bool canmove = true;                            // clear: neither turns nor drives
    engine::Template bang;                          // "baozha"
    engine::Handle<engine::GameObject> gameover;    // results panel
    engine::Handle<engine::GameObject> rebornview;  // revive panel
    std::vector<engine::Vec3> poslist;              // spawn points; x and z used
    engine::Handle<engine::GameObject> camobj;      // camera rig
    float LastUpdateX = 0.0f;                       // where the current press began
    float lastUpdateY = 0.0f;
    bool isdead = false;

    // Where the keyboard and gamepad joystick is drawn (screen px): low in the middle,
    // where a thumb would be.
    static constexpr engine::Vec2 kKeyboardStickCentre{540.0f, 420.0f};

    // Every woken driver; the shown one is the player's car of the match.
    static inline engine::Roster<PlayerC> roster;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionStay(const engine::Collision& collision) override;

    // Kills the car: explosion, collider off, models hidden, panel after 1 s.
    void dead();
    // Freezes steering and driving for 0.3 s (the car rammed a building that stood).
    void canmovefunc();

    void reflect(engine::Fields& f) override;

private:
    engine::Routine gameoverfunc();
    engine::Routine changebool();
    // Arrow keys / WASD / gamepad stick as a joystick direction; zero when idle.
    engine::Vec2 keyboardDirection() const;
    void pressJoystick(engine::Vec2 at);
    void releaseJoystick();
    // Hides the joystick when the pointer was steering; the pointer steers no more.
    void endPointerSteering();
    void steer(engine::Vec2 pointer);
    // Notes the wall of a contact (none for cars and for the road under the car).
    void touch(const engine::Collision& collision);
    // `move` (world units) less its parts into the walls touched in the last step.
    engine::Vec3 slide(engine::Vec3 move) const;

    // While dead the body is held still; the revive gives it back its own setting.
    void holdWreck();
    void releaseWreck();

    // Horizontal unit normals, out of each wall toward the car, of the walls the car
    // touched in the last physics step; used and cleared by the next step.
    std::vector<engine::Vec3> m_walls;
    bool m_keyboardSteering = false;
    bool m_pointerSteering = false;  // the held pointer is the joystick: pressed off the UI
    bool m_holdingWreck = false;
    bool m_wasKinematic = false;
};
