#pragma once
// An agent that walks its object over the walkable mesh toward a destination.
//
// Switched on with no destination, an agent stands still and leaves its object where
// game code puts it (a walker may move by transform with its agent on). Once it has a
// destination it moves its object's transform every frame, before Update, turning it
// toward where it goes. Game code that moves the object itself (a teleport) puts the
// agent there: it carries on toward its destination from the new place.
//
// Switching the agent off forgets its destination. The public fields are read every
// frame, so a changed speed applies at once.

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

namespace detail {
struct AgentSlot;
class NavWorld;
}  // namespace detail

// Why setDestination could not set a path.
enum class PathError {
    None,
    AgentOff,       // the agent is switched off or its object hidden
    NoMesh,         // the scene has no walkable mesh
    AgentOffMesh,   // the agent is too far from the mesh
    TargetOffMesh,  // the destination is too far from the mesh
    Unreachable,    // no path joins the agent and the destination
};
std::string_view pathErrorText(PathError error);

class NavMeshAgent : public Component {
public:
    ~NavMeshAgent() override;

    float speed = 3.5f;           // world units per second at full speed
    float acceleration = 8.0f;    // world units per second squared
    float angularSpeed = 120.0f;  // degrees per second the object turns toward its heading
    // The agent stops this far from its destination (it always stops on arrival).
    float stoppingDistance = 0.0f;
    float radius = 1.0f;  // for steering around other agents
    float height = 2.0f;
    bool obstacleAvoidance = true;  // steer around other agents

    // Heads for the mesh point nearest `target`. False, with lastPathError() telling
    // why, when no path can be set; the agent then keeps what it was doing.
    [[nodiscard]] bool setDestination(Vec3 target);
    // A stopped agent keeps its destination but does not move; resuming goes on.
    bool isStopped() const { return m_stopped; }
    void setIsStopped(bool stopped);
    // Forgets the destination; the agent stands still.
    void resetPath();
    // Puts the agent (and its object) at the mesh point nearest `position`.
    [[nodiscard]] bool warp(Vec3 position);

    Vec3 destination() const { return m_destination; }
    // Heading for a destination it has not reached yet.
    bool hasPath() const { return m_hasPath; }
    // Straight-line distance left to the destination (0 without a path).
    float remainingDistance() const;
    Vec3 velocity() const { return m_velocity; }
    PathError lastPathError() const { return m_lastError; }

    void OnEnable() override;
    void OnDisable() override;
    void reflect(Fields& fields) override;

private:
    friend class detail::NavWorld;
    Vec3 m_destination{0.0f};
    Vec3 m_velocity{0.0f};
    bool m_hasPath = false;
    bool m_stopped = false;
    PathError m_lastError = PathError::None;
    detail::AgentSlot* m_slot = nullptr;
    detail::NavWorld* m_nav = nullptr;
};

}  // namespace engine
