/*
 * The component side of a walking agent: it passes orders on to the NavWorld it is registered with
 * and keeps the outcome. OnEnable() registers it, OnDisable() and the destructor take it out.
 * m_nav is filled in by NavWorld, a friend, and while it is null orders fail with AgentOff or just
 * change the local flags.
 */
#include "engine/nav/NavMeshAgent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/nav/NavWorld.h"
#include "engine/nav/Navigation.h"

namespace engine {

std::string_view pathErrorText(PathError error) {
    switch (error) {
        case PathError::None:
            return "no error";
        case PathError::AgentOff:
            return "the agent is switched off";
        case PathError::NoMesh:
            return "there is no walkable mesh";
        case PathError::AgentOffMesh:
            return "the agent is not on the walkable mesh";
        case PathError::TargetOffMesh:
            return "the destination is off the walkable mesh";
        case PathError::Unreachable:
            return "no path leads to the destination";
    }
    // Reached by a value outside the enum, such as one cast from a number.
    return "unknown";
}

NavMeshAgent::~NavMeshAgent() {
    // An agent destroyed while still registered must leave the world before its memory goes.
    if (m_nav) m_nav->removeAgent(this);
}

bool NavMeshAgent::setDestination(Vec3 target) {
    // A success also clears the error of an earlier failure; warp() shares the same field.
    m_lastError = m_nav ? m_nav->setDestination(*this, target) : PathError::AgentOff;
    return m_lastError == PathError::None;
}

void NavMeshAgent::setIsStopped(bool stopped) {
    if (m_nav)
        m_nav->setStopped(*this, stopped);
    else
        m_stopped = stopped;
}

void NavMeshAgent::resetPath() {
    if (m_nav)
        m_nav->resetPath(*this);
    else
        m_hasPath = false;
}

bool NavMeshAgent::warp(Vec3 position) {
    m_lastError = m_nav ? m_nav->warp(*this, position) : PathError::AgentOff;
    return m_lastError == PathError::None;
}

float NavMeshAgent::remainingDistance() const {
    if (!m_hasPath) return 0.0f;
    return glm::length(m_destination - transform().position());
}

void NavMeshAgent::OnEnable() {
    if (Navigation* nav = Navigation::get())
        nav->world().addAgent(this);
    else
        logWarning("nav", "{}: agent switched on with no navigation installed",
                   gameObject().name());
}

void NavMeshAgent::OnDisable() {
    if (m_nav) m_nav->removeAgent(this);
}

void NavMeshAgent::reflect(Fields& fields) {
    reflectEnabled(fields);
    fields.add("speed", speed);
    fields.add("acceleration", acceleration);
    fields.add("angularSpeed", angularSpeed);
    fields.add("stoppingDistance", stoppingDistance);
    fields.add("radius", radius);
    fields.add("height", height);
    fields.add("obstacleAvoidance", obstacleAvoidance);
    fields.addProperty(
        "isStopped", "bool", [this] { return Json(isStopped()); },
        [this](const Json& j) {
            if (!j.is_boolean()) return false;
            // Goes through the setter, not the field, so a registered agent's world hears of the
            // change.
            setIsStopped(j.get<bool>());
            return true;
        });
    // Setting it is setDestination: it fails when no path can be set.
    fields.addProperty(
        "destination", "vec3", [this] { return FieldCodec<Vec3>::get(m_destination); },
        [this](const Json& j) {
            Vec3 target;
            // A value that does not decode stops here, and neither the destination nor
            // lastPathError() changes.
            return FieldCodec<Vec3>::set(target, j) && setDestination(target);
        });
    fields.addReadOnly("hasPath", "bool", [this] { return Json(hasPath()); });
    fields.addReadOnly("velocity", "vec3", [this] { return FieldCodec<Vec3>::get(m_velocity); });
}

}  // namespace engine
