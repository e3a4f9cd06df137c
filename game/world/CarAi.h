#pragma once
// Drives one computer-controlled rival car over the arena's walkable mesh.
//
// A rival wanders between random points of the mesh, starts hunting the player's car
// 45 to 69 seconds after it is shown, chases the player's car closely whenever it is
// nearer than 20 units and of lower level, stops for a moment after ramming a building
// that stands, re-routes when it touches other cars, and, when a stronger car
// destroys it, is flung away, explodes and disappears. Its numbers (level, speed,
// name) live in the Carinfo on the same object; who wins a collision is Carinfo's
// call.
//
// Steering is done by timed routines that the rival owns, all on game time:
//   gensui     every 0.2 s  close chase: head for the player's car while zhuizhu holds
//   move       every 2 s    hunting or wandering, unless gensui is steering
//   changepos  every 10 s   a fresh wandering point (move heads for it next)
//   followfunc once         after 45 to 69 s: from then on hunt the player's car
//   canmove    once         0.3 s after cantmove: the agent drives on
//   bangfunc   once         0.1 s after deadanim: shake, explosion, the rival is hidden
// Hiding the rival ends them all; nothing shows a hidden rival again in a match.
// The names in this file are the game's own (see CONTRIBUTING.md): keep their spelling.

#include <array>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/nav/Navigation.h"
#include "game/match/WreckFlight.h"

namespace engine {
class NavMeshAgent;
}
class Carinfo;
class ShakeCamera;

class CarAi : public engine::Component, public WreckFlight {
public:
    engine::Handle<engine::NavMeshAgent> nav;   // the agent on this object, found when shown
    engine::Vec3 targetpos{0.0f};               // the current wandering point, on the mesh
    engine::Template bang;                      // "baozha"
    engine::Handle<Carinfo> carinfo;            // this rival's stats
    engine::Handle<ShakeCamera> shake;          // on the main camera's object
    bool followplayer = false;                  // hunting; set once, never cleared
    engine::Handle<engine::GameObject> player;  // the scene object "player"
    engine::Handle<Carinfo> playerinfo;         // its stats
    bool zhuizhu = false;                       // the chase condition, recomputed every frame

    // The chase reaches this far (world units, strictly less than).
    static constexpr float kChaseRange = 20.0f;
    // Closer than this (world units) counts as arrived at a point or at the player.
    static constexpr float kArriveRange = 1.0f;

    // Drivers' names for rivals of a match started without the loading panel (tests,
    // "--scene SA_Demo"): each rival takes one no other car of the match has.
    static constexpr std::array<std::string_view, 16> kFallbackNames = {
        "Turbo Tina",  "Crash Cooper", "Dizzy Dan",    "Rusty Ruth",   "Big Bertha", "Nitro Ned",
        "Wonky Wes",   "Skid Sally",   "Bumper Bob",   "Gravel Greta", "Smash Sam",  "Loopy Lou",
        "Fender Fred", "Jolt Jackie",  "Revving Rosa", "Dent Dexter"};

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnCollisionStay(const engine::Collision& collision) override;

    // A random point of the walkable mesh.
    engine::Vec3 GetRandomLocation();
    // A random point of `mesh`: three consecutive entries of its index list, drawn at
    // any position of the list (so the corners may come from two neighbouring
    // triangles), and a point of the triangle they make. Draws t, then u, then v.
    // Returns false, leaving `out` alone, when the list has fewer than three entries.
    [[nodiscard]] static bool randomPointOn(const engine::NavMeshTriangulation& mesh,
                                            engine::Random& rng, engine::Vec3& out);

    // Halts the rival for 0.3 s (it rammed a building that stood). Overlapping calls
    // each start their own wait; the first to end lets the rival drive on.
    void cantmove();
    // The rival was destroyed by the car `go`: flung away from it, it explodes 0.1 s
    // later and disappears. Carinfo's dead event has already announced it.
    void deadanim(engine::GameObject* go) override;
    // Between deadanim and being hidden.
    bool dying() const override { return m_dying; }

    void reflect(engine::Fields& f) override;

private:
    engine::Routine move();
    engine::Routine changepos();
    engine::Routine followfunc();
    engine::Routine gensui();
    engine::Routine canmove();
    engine::Routine bangfunc();

    void showOneModel();
    void takeName();
    // Heads for `to`; false when no path can be set.
    bool headFor(engine::Vec3 to);
    void newWanderPoint();

    bool m_dying = false;
};
