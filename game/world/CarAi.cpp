/*
 * Drives a rival car: it wanders between random points of the walkable mesh, later seeks out the
 * player, and chases the player whenever the player's level is lower. Awake() finds what the car
 * needs, and OnEnable() starts the routines that steer it. Update() decides on the chase in
 * zhuizhu; gensui() acts on it, and move() steers while it is false. They share targetpos, which
 * collisions and a timer also replace. deadanim() ends it all by flinging the wreck away, and
 * bangfunc() then blows it up.
 */
#include "game/world/CarAi.h"

#include <algorithm>
#include <set>

#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/SceneNames.h"
#include "game/effects/ShakeCamera.h"
#include "game/match/Carinfo.h"
#include "game/progress/Playerinfo.h"

using engine::GameObject;
using engine::Vec3;

namespace {
constexpr std::string_view kTag = "rivals";

bool isRival(const GameObject& o) {
    return o.name() == names::kRival;
}
}  // namespace

void CarAi::Awake() {
    bang = engine::loadTemplate("baozha");
    if (GameObject* cam = engine::find(paths::kCamera, true))
        shake = cam->getComponent<ShakeCamera>();
    // Must be set before takeName(), which writes the name into it. Cars that are not rivals get
    // these handles too, but neither a model nor a name.
    carinfo = getComponent<Carinfo>();
    if (GameObject* p = engine::find(names::kPlayerCar, true)) {
        player = p;
        playerinfo = p->getComponent<Carinfo>();
    }
    if (!isRival(gameObject())) return;
    showOneModel();
    takeName();
}

void CarAi::showOneModel() {
    GameObject* models = gameObject().findChild(names::kRivalModels);
    const int n = models ? static_cast<int>(models->childCount()) : 0;
    if (n == 0) {
        engine::logError(kTag, "{}: no car models under \"carlist\"; the rival drives unseen",
                         gameObject().path());
        return;
    }
    // The upper bound excludes n - 1 as well: the last of several models never shows.
    const int pick = engine::random().range(0, n - 1);
    models->child(static_cast<std::size_t>(pick))->setActive(true);
}

void CarAi::takeName() {
    Carinfo* info = carinfo.get();
    if (!info) return;
    std::vector<std::string>& pool = Playerinfo::Instance().EnemyName;
    if (!pool.empty()) {
        const int at = engine::random().range(0, static_cast<int>(pool.size()));
        const std::string name = pool[static_cast<std::size_t>(at)];
        // The pool is shared by all rivals, so removing the drawn entry keeps the next one from
        // drawing it again.
        pool.erase(std::find(pool.begin(), pool.end(), name));
        info->name = name;
        return;
    }
    // No loading panel named the rivals: take a fun name no other car of this match
    // drives under yet.
    std::set<std::string, std::less<>> taken;
    // Reads the names the other cars have at this moment, so cars named earlier are avoided.
    for (Carinfo* other : engine::world().findObjectsOfType<Carinfo>(true))
        if (other != info && !other->name.empty()) taken.insert(other->name);
    std::vector<std::string_view> free;
    for (std::string_view candidate : kFallbackNames)
        if (!taken.contains(candidate)) free.push_back(candidate);
    if (!free.empty()) {
        info->name = std::string(free[static_cast<std::size_t>(
            engine::random().range(0, static_cast<int>(free.size())))]);
        return;
    }
    // More rivals than fun names: number the names over again.
    for (int round = 2;; ++round)
        for (std::string_view candidate : kFallbackNames) {
            // Every name is tried with 2 before any is tried with 3.
            std::string numbered = fmt::format("{} {}", candidate, round);
            if (!taken.contains(numbered)) {
                info->name = std::move(numbered);
                return;
            }
        }
}

void CarAi::OnEnable() {
    if (!isRival(gameObject())) return;
    nav = getComponent<engine::NavMeshAgent>();
    // Chosen before move() is started, because its wandering branch measures the distance to this
    // point and heads for it.
    targetpos = GetRandomLocation();
    startRoutine(move());
    startRoutine(changepos());
    startRoutine(followfunc());
    startRoutine(gensui());
}

void CarAi::Update() {
    Carinfo* info = carinfo.get();
    if (!info) return;
    // Copied each frame, so a change of speed in Carinfo takes effect without telling the agent.
    if (engine::NavMeshAgent* agent = nav.get()) agent->speed = static_cast<float>(info->speed);
    // Cleared first, so a missing player or Carinfo ends the chase. The levels must differ: a
    // rival of level 3 chases a player of level 2, but not one of level 3.
    zhuizhu = false;
    GameObject* p = player.get();
    const Carinfo* theirs = playerinfo.get();
    if (p && theirs)
        zhuizhu = glm::distance(transform().position(), p->transform().position()) < kChaseRange &&
                  theirs->level < info->level;
}

// ---- routines -----------------------------------------------------------------------

engine::Routine CarAi::gensui() {
    // Aims anew five times a second, because the player keeps moving and a path leads only to
    // where the player was when it was asked for.
    for (;;) {
        // A failed path is tried again in 0.2 s.
        if (zhuizhu)
            if (GameObject* p = player.get()) (void)headFor(p->transform().position());
        co_await engine::WaitForSeconds{0.2f};
    }
}

// Decides every two seconds where to go, in order of precedence: the chase, then seeking the
// player, then wandering.
engine::Routine CarAi::move() {
    for (;;) {
        GameObject* p = player.get();
        if (zhuizhu) {
            // gensui is steering.
        } else if (followplayer && p) {
            // Having reached the player, the rival drives off to a random point. A later pass that
            // finds it out of range turns it back, so it keeps coming and going.
            if (glm::distance(transform().position(), p->transform().position()) < kArriveRange) {
                newWanderPoint();
                (void)headFor(targetpos);
            } else {
                (void)headFor(p->transform().position());
            }
        } else {
            if (glm::distance(transform().position(), targetpos) < kArriveRange)
                targetpos = GetRandomLocation();
            // A refused destination is logged and tried again on the next pass, or a new one if
            // targetpos has been replaced by then.
            if (!headFor(targetpos)) {
                const engine::NavMeshAgent* agent = nav.get();
                engine::logWarning(
                    kTag, "{}: cannot head for ({:.1f}, {:.1f}, {:.1f}): {}", gameObject().path(),
                    targetpos.x, targetpos.y, targetpos.z,
                    agent ? engine::pathErrorText(agent->lastPathError()) : "it has no agent");
            }
        }
        co_await engine::WaitForSeconds{2.0f};
    }
}

// Gives up on a point after ten seconds at most, so a rival that cannot reach its goal does not
// try for ever. It only replaces targetpos; the wandering branch of move() picks the new point up
// on its next pass.
engine::Routine CarAi::changepos() {
    for (;;) {
        co_await engine::WaitForSeconds{10.0f};
        targetpos = GetRandomLocation();
    }
}

engine::Routine CarAi::followfunc() {
    // The upper bound is excluded, so the wait is 45 to 69 whole seconds, drawn for each rival so
    // that they do not all turn on the player at once. The routine runs once and then ends,
    // leaving followplayer set.
    co_await engine::WaitForSeconds{static_cast<float>(engine::random().range(45, 70))};
    followplayer = true;
}

// Second half of cantmove(): lets the agent go after 0.3 s and asks for a path to targetpos again.
// During a chase, gensui() soon overrides that path.
engine::Routine CarAi::canmove() {
    co_await engine::WaitForSeconds{0.3f};
    if (engine::NavMeshAgent* agent = nav.get()) {
        agent->setIsStopped(false);
        (void)headFor(targetpos);
    }
}

engine::Routine CarAi::bangfunc() {
    co_await engine::WaitForSeconds{0.1f};
    if (ShakeCamera* s = shake.get()) s->setEnabled(true);
    // Read after the wait, so the blast appears where the wreck has flown to, at a fixed height of
    // 1.
    const Vec3 at = transform().position();
    engine::instantiate(bang, {at.x, 1.0f, at.z});
    // Last, once nothing more is needed from the car. It is switched off, not destroyed.
    gameObject().setActive(false);
}

// ---- steering helpers ---------------------------------------------------------------

bool CarAi::headFor(Vec3 to) {
    // False both without an agent and when the agent refuses the destination; move() tells the two
    // apart for its log.
    engine::NavMeshAgent* agent = nav.get();
    return agent && agent->setDestination(to);
}

void CarAi::newWanderPoint() {
    targetpos = GetRandomLocation();
}

Vec3 CarAi::GetRandomLocation() {
    const engine::Navigation* navigation = engine::Navigation::get();
    Vec3 point;
    if (navigation && randomPointOn(navigation->CalculateTriangulation(), engine::random(), point))
        return point;
    engine::logWarning(kTag, "{}: the scene has no walkable mesh to pick a point on; staying put",
                       gameObject().path());
    // The car's own position counts as reached, so if it has not moved, the next wandering pass of
    // move() draws again.
    return transform().position();
}

bool CarAi::randomPointOn(const engine::NavMeshTriangulation& mesh, engine::Random& rng,
                          Vec3& out) {
    const int count = static_cast<int>(mesh.indices.size());
    // Fewer than three indices make no triangle; `out` is then left untouched and the caller falls
    // back.
    if (count < 3) return false;
    const auto corner = [&](int at) {
        const int v = mesh.indices[static_cast<std::size_t>(at)];
        ENGINE_ASSERT(v >= 0 && static_cast<std::size_t>(v) < mesh.vertices.size(),
                      "a triangulation index points past its vertex list");
        return mesh.vertices[static_cast<std::size_t>(v)];
    };
    // Any position of the list, not only a triangle's first corner.
    const int t = rng.range(0, count - 3);
    const Vec3 a = corner(t), b = corner(t + 1), c = corner(t + 2);
    const float u = rng.value();
    // First a point on the edge from a to b, then one on the line from there to c, so the result
    // cannot leave the triangle. With u and v both 0.5 it lies halfway between the middle of that
    // edge and c. Points gather towards c rather than spreading evenly.
    const Vec3 p = a + (b - a) * u;
    const float v = rng.value();
    out = p + (c - p) * v;
    return true;
}

// ---- contacts, halts and death ------------------------------------------------------

void CarAi::OnCollisionStay(const engine::Collision& collision) {
    // A dying car is left out, or a contact in its last moments would give the wreck a new route.
    if (!isRival(gameObject()) || m_dying || !collision.gameObject) return;
    const GameObject& other = *collision.gameObject;
    const Carinfo* info = carinfo.get();
    const bool car = other.compareTag(tags::kPlayer) || other.compareTag(tags::kCar) ||
                     other.compareTag(tags::kGround);
    // A rival of level 3 or more keeps its route against buildings.
    const bool building = other.compareTag(tags::kBuilding) && info && info->level <= 2;
    if (!car && !building) return;
    // Turns the rival away from what it touches. In a chase this lasts only until gensui() next
    // aims at the player.
    newWanderPoint();
    (void)headFor(targetpos);
}

// Halts the car for a moment; canmove() sets it going again.
void CarAi::cantmove() {
    if (engine::NavMeshAgent* agent = nav.get()) agent->setIsStopped(true);
    startRoutine(canmove());
}

void CarAi::deadanim(GameObject* go) {
    if (m_dying) return;
    // Set before anything else, so further hits cannot fling the wreck again or start a second
    // explosion.
    m_dying = true;
    const Vec3 self = transform().position();
    // Points from the other car to this one: from (0, 0, 0) to (3, 0, 4) it becomes (0.6, 0, 0.8).
    // Without a `go` it is zero, which cannot be normalized and so takes the straight-back case
    // too.
    Vec3 away = go ? self - go->transform().position() : Vec3(0.0f);
    // Two cars on the same spot: fling the wreck straight back.
    away = glm::length(away) > 1e-4f ? glm::normalize(away) : -transform().forward();
    // Switched off so the wreck does not knock against other cars with this box as it flies.
    if (auto* box = getComponent<engine::BoxCollider>()) box->setEnabled(false);
    // The agent would keep the wreck on the mesh; physics flies it from here on.
    if (engine::NavMeshAgent* agent = nav.get()) agent->setIsStopped(true);
    if (auto* body = getComponent<engine::Rigidbody>()) {
        // Must come before the push, since a kinematic body does not respond to forces.
        body->isKinematic = false;
        body->addForce(2000.0f * away);
        body->angularVelocity = engine::random().insideUnitSphere() * 15.0f;
    }
    // Started even without a Rigidbody, so the car still explodes and disappears.
    startRoutine(bangfunc());
}

void CarAi::reflect(engine::Fields& f) {
    f.add("nav", nav)
        .add("targetpos", targetpos)
        .add("bang", bang)
        .add("carinfo", carinfo)
        .add("shake", shake);
    f.add("followplayer", followplayer)
        .add("player", player)
        .add("playerinfo", playerinfo)
        .add("zhuizhu", zhuizhu);
    // Read-only, because dying has to go through deadanim(), which also stops the agent and starts
    // the explosion.
    f.addReadOnly("dying", "bool", [this] { return engine::Json(m_dying); });
}
