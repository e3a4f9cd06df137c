#pragma once
// Private to engine/nav: the installed mesh, the crowd and the agents' slots.
//
// An agent is in the crowd only while it has somewhere to go: switched on, with a
// destination it has not reached, and not stopped. Standing agents cost nothing per
// frame (a scene may keep a hundred and fifty walkers with agents switched on).

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/DebugDraw.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshData.h"

class dtCrowd;

namespace engine::detail {

struct AgentSlot {
    NavMeshAgent* agent = nullptr;
    int crowdIndex = -1;
    std::uint64_t targetRef = 0;  // polygon of the destination
    Vec3 written{0.0f};           // the position the crowd last gave the transform
    // Parameters as last given to the crowd.
    float speed = -1, acceleration = -1, radius = -1, height = -1;
    bool avoidance = false;
};

class NavWorld {
public:
    NavWorld();
    ~NavWorld();

    // Takes over `mesh` (nullptr: no mesh); agents on the way go on over the new one.
    void install(std::unique_ptr<NavMeshData> mesh);
    const NavMeshData* mesh() const { return m_mesh.get(); }

    void addAgent(NavMeshAgent* agent);
    void removeAgent(NavMeshAgent* agent);
    PathError setDestination(NavMeshAgent& agent, Vec3 target);
    void setStopped(NavMeshAgent& agent, bool stopped);
    void resetPath(NavMeshAgent& agent);
    PathError warp(NavMeshAgent& agent, Vec3 position);

    bool nearestPoint(Vec3 point, Vec3 halfExtents, Vec3& onMesh, std::uint64_t& ref) const;
    // The nearest point to `point`, within the box of `halfExtents` round it, on the
    // island of the mesh point nearest `from`.
    bool nearestPointJoinedTo(Vec3 point, Vec3 halfExtents, Vec3 from, Vec3& onMesh) const;
    void update(float deltaTime);
    // The mesh's polygon edges (each shared edge once) and the agents' ways ahead.
    void debugDraw(DebugDraw& draw) const;

    int agentCount() const { return static_cast<int>(m_agents.size()) - m_removedAgents; }

private:
    PathError enterCrowd(AgentSlot& slot);
    void leaveCrowd(AgentSlot& slot);
    void pushParameters(AgentSlot& slot, bool force);
    void makeCrowd(int capacity);
    void turnToward(NavMeshAgent& agent, Vec3 velocity, float deltaTime);

    std::unique_ptr<NavMeshData> m_mesh;
    dtCrowd* m_crowd = nullptr;
    int m_capacity = 0;
    std::vector<std::unique_ptr<AgentSlot>> m_agents;  // in the order they were switched on
    int m_removedAgents = 0;  // slots in m_agents whose agent left (agent == nullptr)
    void dropRemovedAgents();
    // The slots in the crowd, in m_agents' order, listed again at the next update once
    // any slot went in or out: a frame walks the few cars on their way, not every
    // standing walker's slot.
    std::vector<AgentSlot*> m_walking;
    bool m_walkingChanged = true;
    void listWalking();
};

}  // namespace engine::detail
