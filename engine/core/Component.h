#pragma once
// A behaviour bound to a scene object. Game classes derive from Component and
// override the lifecycle calls they need (keep the overrides public).
//
// Lifecycle, as the engine calls it (pinned by tests/engine/core/LifecycleTest.cpp):
//  - Awake: once, the first time the object is active in the hierarchy, after the
//    scene or template that made it has set every field. An object that starts
//    hidden is woken the first time it is shown.
//  - OnEnable: each time the component becomes active and enabled (right after
//    Awake the first time). Scene load: every active object gets Awake + OnEnable,
//    object by object in hierarchy order, before any Start.
//  - Start: once, before the component's first FixedUpdate or Update, in the next
//    frame's start phase (or before Update of the frame it was made in). A
//    component switched off before its Start gets it when it is next switched on.
//  - FixedUpdate (every fixed step of 0.02 s game time), Update (every frame),
//    LateUpdate (every frame after Update and the due timed routines), OnGUI
//    (immediate-mode GUI, once a drawn frame): only while active and enabled.
//  - OnDisable: when the component or its object is switched off, and before
//    destruction. Hiding the object also ends the component's timed routines.
//  - OnDestroy: once, at the end of the frame in which destroy() was called (or
//    later with a delay), only for components that were woken.
//  - OnCollisionEnter/Stay/Exit, OnTriggerEnter/Exit: after each physics step, to
//    every component of an active object, switched off or not.
//  - OnApplicationPause(true/false): when the app pauses or goes on: the window
//    loses or regains the focus, the game is held under a full-screen ad or let go,
//    or the game pauses itself (Engine::setApplicationPaused, hold, pauseApplication).
//    Once per change, however many of these overlap.
//  - While the game is held (Engine::hold), no Start, FixedUpdate, Update,
//    LateUpdate, timed routine, contact or end-of-frame destroy runs; the platform
//    services' callbacks (engine/sdk) still arrive, and a drawn frame's OnGUI.

#include <cstdint>
#include <string_view>

#include "engine/core/Handle.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;  // engine/physics
class DebugDraw;
struct Collision;

class Component : public EngineObject {
public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *m_object; }
    Transform& transform() const;
    // The plain class name, as scripts and the inspector see it.
    std::string_view typeName() const { return m_typeName; }

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    // Enabled, woken, and its object active in the hierarchy.
    bool isActiveAndEnabled() const { return m_shown; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate();
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnGUI();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnApplicationPause(bool) {}

    // A named message sent to the whole object (animation events such as "done" at the
    // end of a one-off effect). Return true when the message was understood.
    virtual bool handleMessage(std::string_view /*message*/) { return false; }

    // Lists the component's fields for scripts, the inspector and scene tooling.
    virtual void reflect(Fields&) {}
    // What the component has to show in the debug view (F2), in world units: asked of
    // every shown component while the view is on, never otherwise.
    virtual void debugDraw(DebugDraw&) const {}
    // Adds the switch itself ("enabled") to a field list, for components whose
    // inspector view should show it.
    void reflectEnabled(Fields& fields);

    // Starts a timed routine owned by this component; its first step runs now.
    // Returns 0 (and drops the routine) when the object is not active.
    RoutineId startRoutine(Routine routine);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();

    // Shortcuts to the object's components.
    template <typename T>
    T* getComponent() const;

    // Per-frame call lists this component is dispatched on. A base implementation
    // that is called clears its bit, so a component that does not override Update
    // costs one call, once.
    enum Phase : std::uint8_t { kFixedUpdate, kUpdate, kLateUpdate, kOnGUI, kPhaseCount };

private:
    friend class World;
    friend class GameObject;

    GameObject* m_object = nullptr;
    std::string_view m_typeName;
    std::uint8_t m_phases = 0xF;  // bits of Phase still worth calling
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_startQueued = false;
    bool m_shown = false;  // OnEnable called and OnDisable not yet
    bool m_destroyQueued = false;
    bool m_destroyed = false;
    std::int32_t m_listIndex[kPhaseCount] = {-1, -1, -1, -1};
};

}  // namespace engine
