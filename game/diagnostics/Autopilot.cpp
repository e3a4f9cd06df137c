#include "game/diagnostics/Autopilot.h"

#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "game/scenes/ArenaLayout.h"

using engine::Vec2;
using engine::Vec3;

void Autopilot::Start() {
    if (waypoints.empty()) {
        // Every street crossing of the city, in a shuffled tour.
        for (int i = 0; i <= 6; ++i)
            for (int j = 0; j <= 6; ++j)
                waypoints.push_back({-ArenaLayout::kHalfSize + ArenaLayout::kBlockPitch * static_cast<float>(i), 0.0f,
                                     -ArenaLayout::kHalfSize + ArenaLayout::kBlockPitch * static_cast<float>(j)});
        for (std::size_t k = waypoints.size() - 1; k > 0; --k)
            std::swap(waypoints[k], waypoints[static_cast<std::size_t>(engine::random().range(0, static_cast<int>(k) + 1))]);
    }
    m_car = engine::find("player");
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

Vec2 Autopilot::avoid(Vec3 carPos, Vec2 wanted) const {
    // Turn away from the boundary before reaching it.
    Vec2 steer = wanted;
    const float margin = ArenaLayout::kWallAt - 14.0f;
    if (carPos.x > margin) steer.x -= 1.5f;
    if (carPos.x < -margin) steer.x += 1.5f;
    if (carPos.z > margin) steer.y -= 1.5f;
    if (carPos.z < -margin) steer.y += 1.5f;
    // Look ahead along the wanted direction; a building there bends the course.
    const Vec3 ahead = glm::normalize(Vec3(steer.x, 0.0f, steer.y));
    engine::Physics* physics = engine::Physics::get();
    if (!physics) return steer / std::max(glm::length(steer), 1e-4f);
    for (const auto& hit : physics->RaycastAll(carPos + Vec3(0, 1.0f, 0), ahead, 14.0f)) {
        if (!hit.gameObject || !hit.gameObject->compareTag("build")) continue;
        const Vec2 side(-ahead.z, ahead.x);  // left of the heading
        steer += side * 1.2f;
        break;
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

    m_thinkTimer -= engine::time().deltaTime;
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

    const Vec2 wanted = glm::normalize(Vec2(m_goal.x - pos.x, m_goal.z - pos.z) + Vec2(1e-4f, 0.0f));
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
    f.add("waypoints", waypoints).add("distanceDriven", distanceDriven).add("waypointsReached", waypointsReached);
    f.addReadOnly("goal", "vec3", [this] { return engine::FieldCodec<Vec3>::get(m_goal); });
}
