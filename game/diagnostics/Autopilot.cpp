#include "game/diagnostics/Autopilot.h"

#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "game/SceneNames.h"
#include "game/match/Carinfo.h"
#include "game/world/ArenaLayout.h"
#include "game/world/CreateZombie.h"
#include "game/world/banshou.h"
#include "game/world/build.h"

using engine::Vec2;
using engine::Vec3;

void Autopilot::Start() {
    if (waypoints.empty()) {
        // Every street crossing of the city, in a shuffled tour.
        for (int i = 0; i <= 6; ++i)
            for (int j = 0; j <= 6; ++j)
                waypoints.push_back(
                    {-ArenaLayout::kHalfSize + ArenaLayout::kBlockPitch * static_cast<float>(i),
                     0.0f,
                     -ArenaLayout::kHalfSize + ArenaLayout::kBlockPitch * static_cast<float>(j)});
        for (std::size_t k = waypoints.size() - 1; k > 0; --k)
            std::swap(waypoints[k], waypoints[static_cast<std::size_t>(
                                        engine::random().range(0, static_cast<int>(k) + 1))]);
    }
    m_car = engine::find(names::kPlayerCar);
    if (engine::GameObject* car = m_car.get()) {
        m_lastPos = car->transform().position();
        m_goal = chooseGoal(m_lastPos);
    }
}

Vec3 Autopilot::chooseGoal(Vec3 from) {
    if (waypoints.empty()) return Vec3(0.0f);
    // Of the next few waypoints of a shuffled tour, the nearest one that is not where
    // we stand: the car keeps moving through the city instead of crossing it.
    Vec3 best = waypoints.front();
    float bestDistance = 1e9f;
    for (std::size_t k = 0; k < 4; ++k) {
        const Vec3 w = waypoints[(m_nextWaypoint + k) % waypoints.size()];
        const float d = glm::length(Vec2(w.x - from.x, w.z - from.z));
        if (d > 12.0f && d < bestDistance) {
            best = w;
            bestDistance = d;
        }
    }
    ++m_nextWaypoint;
    return best;
}

// What the autopilot looks at comes from the classes' own rosters, in the order the
// scene made them (the order a walk of the world would meet them).
bool Autopilot::pickTarget(Vec3 from, int level, Vec3& target, bool& flee) {
    auto flat = [&](Vec3 p) { return glm::length(Vec2(p.x - from.x, p.z - from.z)); };
    auto forEachRival = [](auto&& fn) {
        Carinfo::roster.forEachShown([&](const Carinfo& info) {
            if (info.gameObject().compareTag(tags::kCar)) fn(info);
        });
    };
    // A stronger rival close by comes first: get away from it.
    float nearestThreat = fleeRange;
    forEachRival([&](const Carinfo& info) {
        const Vec3 at = info.transform().position();
        const float d = flat(at);
        if (info.level > level && d < nearestThreat) {
            nearestThreat = d;
            target = at;
            flee = true;
            m_mood = "fleeing a stronger rival";
        }
    });
    if (flee) return true;
    // Otherwise the best prey in range; nearer is better, pickups and weak rivals more so.
    float best = huntRange;
    auto consider = [&](Vec3 p, float weight, const char* mood) {
        const float score = flat(p) * weight;
        if (score < best) {
            best = score;
            target = p;
            m_mood = mood;
        }
    };
    // The zombies out are the shown children of the spawner (its pool).
    if (const CreateZombie* spawner = CreateZombie::roster.first();
        spawner && spawner->gameObject().activeInHierarchy())
        for (const auto& z : spawner->gameObject().children())
            if (z->activeSelf() && z->compareTag(tags::kZombie))
                consider(z->transform().position(), 1.0f, "hunting zombies");
    forEachRival([&](const Carinfo& info) {
        if (info.level < level)
            consider(info.transform().position(), 0.8f, "hunting a weaker rival");
    });
    banshou::roster.forEachShown([&](const banshou& pickup) {
        consider(pickup.transform().position(), 0.5f, "going for a pickup");
    });
    if (best < huntRange) return true;
    build::roster.forEachShown([&](const build& b) {
        if (b.gameObject().compareTag(tags::kBuilding))
            consider(b.transform().position(), 1.6f, "ramming a building");
    });
    return best < huntRange;
}

Vec2 Autopilot::avoid(Vec3 carPos, Vec2 wanted) const {
    // Turn away from the boundary before reaching it.
    Vec2 steer = wanted;
    const float margin = ArenaLayout::kWallAt - 14.0f;
    if (carPos.x > margin) steer.x -= 1.5f;
    if (carPos.x < -margin) steer.x += 1.5f;
    if (carPos.z > margin) steer.y -= 1.5f;
    if (carPos.z < -margin) steer.y += 1.5f;
    // Look ahead along the wanted direction; a building there bends the course,
    // unless ramming it is the plan.
    const Vec3 ahead = glm::normalize(Vec3(steer.x, 0.0f, steer.y));
    if (m_mood == "ramming a building") {
        const float len = glm::length(steer);
        return len > 1e-4f ? steer / len : Vec2(0.0f, 1.0f);
    }
    engine::Physics* physics = engine::Physics::get();
    if (!physics) return steer / std::max(glm::length(steer), 1e-4f);
    if (!physics->raycastTagged(carPos + Vec3(0, 1.0f, 0), ahead, 14.0f, tags::kBuilding).empty()) {
        const Vec2 side(-ahead.z, ahead.x);  // left of the heading
        steer += side * 1.2f;
    }
    const float len = glm::length(steer);
    return len > 1e-4f ? steer / len : Vec2(0.0f, 1.0f);
}

void Autopilot::Update() {
    engine::GameObject* car = m_car.get();
    engine::Input* input = engine::Input::get();
    if (!car || !input) return;
    const Vec3 pos = car->transform().position();
    distanceDriven += glm::length(Vec2(pos.x - m_lastPos.x, pos.z - m_lastPos.z));
    m_lastPos = pos;

    const float dt = engine::time().deltaTime;
    m_thinkTimer -= dt;
    m_roamFor = std::max(0.0f, m_roamFor - dt);
    m_stuckFor += dt;
    if (m_stuckFor >= 2.0f) {
        if (glm::length(Vec2(pos.x - m_stuckCheckPos.x, pos.z - m_stuckCheckPos.z)) < 3.0f) {
            m_roamFor = 4.0f;
            m_goal = chooseGoal(pos);
        }
        m_stuckFor = 0.0f;
        m_stuckCheckPos = pos;
    }
    if (glm::length(Vec2(m_goal.x - pos.x, m_goal.z - pos.z)) < 8.0f) {
        ++waypointsReached;
        m_goal = chooseGoal(pos);
    }
    if (!m_pressed) {
        // Put the thumb down first; the car records the press point in the next
        // physics step, and the push follows from the next frame on.
        input->pointerDown(pressPoint);
        m_pressed = true;
        m_thinkTimer = 0.05f;  // a few frames, so a physics step has surely seen it
        return;
    }
    if (m_thinkTimer > 0.0f) return;
    m_thinkTimer = rethinkEvery;

    Vec3 target{0.0f};
    bool flee = false;
    const auto* info = car->getComponent<Carinfo>();
    Vec2 wanted;
    if (m_roamFor <= 0.0f && pickTarget(pos, info ? info->level : 1, target, flee)) {
        const Vec2 toward = Vec2(target.x - pos.x, target.z - pos.z) + Vec2(1e-4f, 0.0f);
        wanted = glm::normalize(flee ? -toward : toward);
    } else {
        m_mood = "roaming";
        wanted = glm::normalize(Vec2(m_goal.x - pos.x, m_goal.z - pos.z) + Vec2(1e-4f, 0.0f));
    }
    const Vec2 dir = avoid(pos, wanted);
    // Screen right is world +x and screen up is world +z.
    input->pointerMove(pressPoint + dir * push);
}

void Autopilot::OnDisable() {
    if (m_pressed)
        if (engine::Input* input = engine::Input::get()) input->pointerUp();
    m_pressed = false;
}

void Autopilot::reflect(engine::Fields& f) {
    f.add("pressPoint", pressPoint).add("push", push).add("rethinkEvery", rethinkEvery);
    f.add("waypoints", waypoints)
        .add("distanceDriven", distanceDriven)
        .add("waypointsReached", waypointsReached);
    f.addReadOnly("goal", "vec3", [this] { return engine::FieldCodec<Vec3>::get(m_goal); });
}
