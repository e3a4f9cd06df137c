/*
 * Passes a component's switch and its timed routines on to the world its object lives in, while
 * the base phase calls clear their own bit in m_phases. A component without an object or world
 * still keeps its enabled flag but can start no routine.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const {
    return m_object->transform();
}

// The base versions only tell the world that this component does not need the call.
void Component::FixedUpdate() {
    m_phases &= ~(1u << kFixedUpdate);
}
void Component::Update() {
    // kUpdate is 1, so a full mask of 0xF becomes 0xD and the other phases stay on.
    m_phases &= ~(1u << kUpdate);
}
void Component::LateUpdate() {
    m_phases &= ~(1u << kLateUpdate);
}
void Component::OnGUI() {
    m_phases &= ~(1u << kOnGUI);
}

void Component::setEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    // Stored before the world is told, so its callback already reads the new state.
    m_enabled = enabled;
    if (m_object && m_object->world()) m_object->world()->onComponentEnabledChanged(this);
}

void Component::reflectEnabled(Fields& fields) {
    fields.addProperty(
        "enabled", "bool", [this] { return Json(enabled()); },
        [this](const Json& j) {
            if (!j.is_boolean()) return false;
            // Goes through the setter because writing m_enabled directly would leave the world
            // unaware.
            setEnabled(j.get<bool>());
            return true;
        });
}

RoutineId Component::startRoutine(Routine routine) {
    if (!m_object || !m_object->world() || !m_object->activeInHierarchy()) {
        logWarning("routine", "cannot start a routine on {}: its object is not active",
                   m_object ? m_object->name() : std::string("a detached component"));
        return 0;
    }
    return m_object->world()->startRoutine(this, std::move(routine));
}

void Component::stopRoutine(RoutineId id) {
    if (m_object && m_object->world()) m_object->world()->routines().stop(id);
}

void Component::stopAllRoutines() {
    if (m_object && m_object->world()) m_object->world()->routines().stopAll(this);
}

}  // namespace engine
