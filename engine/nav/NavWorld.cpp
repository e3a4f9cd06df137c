/*
 * Moves agents over the mesh with a Detour crowd. Each registered agent has a slot, and the slot
 * is in the crowd (crowdIndex 0 or more) only while the agent is under way; stopping, arriving or
 * removal takes it out. setDestination checks the target against the mesh and enters the crowd,
 * and update steps the crowd and copies positions back to the transforms. The slot's written
 * position is what the code last knew the agent to have, so a different one means that game code
 * moved it. A new mesh invalidates crowd indices and polygon references alike, so install renews
 * both.
 */
#include "engine/nav/NavWorld.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine::detail {
namespace {

// The crowd starts at this size and doubles when full: 64, 128, 256.
constexpr int kFirstCapacity = 64;
// The crowd sizes its neighbour grid and its search for a starting polygon by this, so
// pushParameters clamps radii to it.
constexpr float kMaxAgentRadius = 3.0f;
// How far from the mesh an agent or a destination may be and still count as on it.
const Vec3 kSearchHalfExtents{4.0f, 4.0f, 4.0f};
// Closer than this to its destination, an agent has arrived.
constexpr float kArrivalDistance = 0.1f;

// Height is left out, so a difference in y alone does not keep an agent from arriving.
float horizontalDistance(Vec3 a, Vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

}  // namespace

NavWorld::NavWorld() = default;

NavWorld::~NavWorld() {
    // Removed slots have a null agent, which the loop below would dereference.
    dropRemovedAgents();
    for (auto& a : m_agents) {
        a->agent->m_slot = nullptr;
        a->agent->m_nav = nullptr;
    }
    dtFreeCrowd(m_crowd);
}

// Replaces the crowd with an empty one, or with none when there is no mesh. Indices into the old
// crowd mean nothing afterwards, so callers reset them and add their agents again.
void NavWorld::makeCrowd(int capacity) {
    dtFreeCrowd(m_crowd);
    m_crowd = nullptr;
    m_capacity = 0;
    if (!m_mesh) return;
    m_crowd = dtAllocCrowd();
    m_crowd->init(capacity, kMaxAgentRadius, m_mesh->mesh);
    m_capacity = capacity;
}

void NavWorld::install(std::unique_ptr<NavMeshData> mesh) {
    dropRemovedAgents();
    for (auto& a : m_agents)
        a->crowdIndex = -1;  // the old crowd goes with the old mesh
    m_walkingChanged = true;
    // The crowd points into the old mesh, so it has to go before the mesh is replaced.
    dtFreeCrowd(m_crowd);
    m_crowd = nullptr;
    m_mesh = std::move(mesh);
    // Keeps a capacity that has already grown; the argument is worked out before makeCrowd sets
    // m_capacity to 0.
    makeCrowd(std::max(kFirstCapacity, m_capacity));
    for (auto& a : m_agents) {
        NavMeshAgent& agent = *a->agent;
        if (!agent.m_hasPath) continue;
        // The stored polygon reference belongs to the old mesh, so the destination is looked up
        // and checked afresh. A stopped agent gets its new reference as well, but stays out of the
        // crowd.
        const PathError e = setDestination(agent, agent.m_destination);
        if (e != PathError::None) {
            logWarning("nav", "{}: destination lost with the new mesh ({})",
                       agent.gameObject().name(), pathErrorText(e));
            agent.m_hasPath = false;
        }
    }
}

bool NavWorld::nearestPoint(Vec3 point, Vec3 halfExtents, Vec3& onMesh, std::uint64_t& ref) const {
    if (!m_mesh) return false;
    dtQueryFilter filter;
    dtPolyRef found = 0;
    float nearest[3];
    // Detour reports success with a zero reference when the box holds no polygon, hence the second
    // test. The outputs are written only on success.
    if (dtStatusFailed(
            m_mesh->query->findNearestPoly(&point.x, &halfExtents.x, &filter, &found, nearest)) ||
        !found)
        return false;
    onMesh = {nearest[0], nearest[1], nearest[2]};
    ref = found;
    return true;
}

// Finds the closest point that can be walked to from another point, which plain nearestPoint
// cannot promise: the nearest polygon may be on a different island, such as the far side of a
// wall.
bool NavWorld::nearestPointJoinedTo(Vec3 point, Vec3 halfExtents, Vec3 from, Vec3& onMesh) const {
    Vec3 start;
    std::uint64_t startRef = 0;
    if (!nearestPoint(from, kSearchHalfExtents, start, startRef)) return false;
    const auto island = [&](dtPolyRef ref) {
        return m_mesh->islands[m_mesh->mesh->decodePolyIdPoly(ref)];
    };
    const int wanted = island(static_cast<dtPolyRef>(startRef));
    constexpr int kMaxPolys = 1024;
    // A box that touches more polygons than this is judged by the first 1024.
    dtPolyRef polys[kMaxPolys];
    int count = 0;
    const dtQueryFilter filter;
    if (dtStatusFailed(m_mesh->query->queryPolygons(&point.x, &halfExtents.x, &filter, polys,
                                                    &count, kMaxPolys)))
        return false;
    // Negative means that no joined polygon has been found yet.
    float best = -1.0f;
    for (int i = 0; i < count; ++i) {
        if (island(polys[i]) != wanted) continue;
        float closest[3];
        if (dtStatusFailed(m_mesh->query->closestPointOnPoly(polys[i], &point.x, closest, nullptr)))
            continue;
        const Vec3 c{closest[0], closest[1], closest[2]};
        const float d = glm::length(c - point);
        // Ties go to the polygon listed first, so the same query gives the same point.
        if (best < 0.0f || d < best) {
            best = d;
            onMesh = c;
        }
    }
    return best >= 0.0f;
}

// ---- agents ---------------------------------------------------------------------------

void NavWorld::addAgent(NavMeshAgent* agent) {
    if (agent->m_slot) return;
    // Each slot is allocated on its own, so the pointers in the agent and in m_walking stay good
    // while m_agents grows.
    auto slot = std::make_unique<AgentSlot>();
    slot->agent = agent;
    agent->m_slot = slot.get();
    agent->m_nav = this;
    m_agents.push_back(std::move(slot));
}

void NavWorld::removeAgent(NavMeshAgent* agent) {
    AgentSlot* slot = agent->m_slot;
    if (!slot) return;
    // Must come before the agent pointer is cleared, because leaveCrowd writes the agent's
    // velocity. It also leaves crowdIndex at -1, by which the loops over m_agents pass over a
    // removed slot.
    leaveCrowd(*slot);
    agent->m_slot = nullptr;
    agent->m_nav = nullptr;
    agent->m_hasPath = false;
    agent->m_velocity = Vec3(0.0f);
    // The slot is cleared out at the next update, so a crowd of walkers going back to
    // the pool costs no walk over the list for each one.
    slot->agent = nullptr;
    ++m_removedAgents;
}

void NavWorld::dropRemovedAgents() {
    if (m_removedAgents == 0) return;
    // This destroys the slots, and m_walking may still point at them, so the list is marked for
    // rebuilding.
    std::erase_if(m_agents, [](const auto& a) { return a->agent == nullptr; });
    m_removedAgents = 0;
    m_walkingChanged = true;
}

// Rebuilds the list of slots in the crowd only after something has changed it, so a steady frame
// does not go through the idle agents.
void NavWorld::listWalking() {
    if (!m_walkingChanged) return;
    m_walking.clear();
    for (auto& a : m_agents)
        if (a->crowdIndex >= 0) m_walking.push_back(a.get());
    m_walkingChanged = false;
}

void NavWorld::pushParameters(AgentSlot& slot, bool force) {
    const NavMeshAgent& a = *slot.agent;
    if (!force && a.speed == slot.speed && a.acceleration == slot.acceleration &&
        a.radius == slot.radius && a.height == slot.height && a.obstacleAvoidance == slot.avoidance)
        return;
    // The raw values are kept, not the clamped ones. A radius of 5 is sent as 3, and comparing
    // against 3 would send it again every frame.
    slot.speed = a.speed;
    slot.acceleration = a.acceleration;
    slot.radius = a.radius;
    slot.height = a.height;
    slot.avoidance = a.obstacleAvoidance;
    // Outside the crowd the values are only remembered. enterCrowd therefore forces a push, since
    // the comparison above would find nothing new.
    if (slot.crowdIndex < 0) return;
    dtCrowdAgentParams p{};
    p.radius = std::clamp(a.radius, 0.05f, kMaxAgentRadius);
    p.height = std::max(a.height, 0.1f);
    p.maxAcceleration = std::max(a.acceleration, 0.0f);
    p.maxSpeed = std::max(a.speed, 0.0f);
    // Both ranges grow with the agent: a radius of 0.5 looks 6 units around for neighbours and 15
    // along its path.
    p.collisionQueryRange = p.radius * 12.0f;
    p.pathOptimizationRange = p.radius * 30.0f;
    p.separationWeight = 0.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    if (a.obstacleAvoidance) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    m_crowd->updateAgentParameters(slot.crowdIndex, &p);
}

// Puts a slot into the crowd at its agent's present position, and does nothing when it is already
// there. It sets no target, so callers follow it with requestMoveTarget.
PathError NavWorld::enterCrowd(AgentSlot& slot) {
    if (slot.crowdIndex >= 0) return PathError::None;
    if (!m_crowd) return PathError::NoMesh;
    m_walkingChanged = true;
    const Vec3 p = slot.agent->transform().position();
    // Placeholder values to get a place; pushParameters sends the real ones straight after.
    dtCrowdAgentParams params{};
    params.radius = 1.0f;
    params.height = 2.0f;
    int index = m_crowd->addAgent(&p.x, &params);
    if (index < 0) {
        // Full: a crowd twice the size, with everyone on the way moved over.
        std::vector<AgentSlot*> moving;
        for (auto& a : m_agents)
            if (a->crowdIndex >= 0) {
                // These indices belong to the crowd that makeCrowd is about to free. The slot
                // being added is not among them, as its index is still negative.
                moving.push_back(a.get());
                a->crowdIndex = -1;
            }
        makeCrowd(m_capacity * 2);
        for (AgentSlot* a : moving) {
            // Added at the last written position and not the transform's, so update still notices
            // if game code has moved the agent meanwhile.
            a->crowdIndex = m_crowd->addAgent(&a->written.x, &params);
            pushParameters(*a, true);
            const Vec3 d = a->agent->m_destination;
            // The new crowd knows no targets, so each one is asked for again.
            m_crowd->requestMoveTarget(a->crowdIndex, a->targetRef, &d.x);
        }
        index = m_crowd->addAgent(&p.x, &params);
    }
    if (index < 0) return PathError::AgentOffMesh;
    // The crowd accepts an agent even when it finds no polygon near it, and marks it invalid; its
    // place is given back here.
    if (m_crowd->getAgent(index)->state == DT_CROWDAGENT_STATE_INVALID) {
        m_crowd->removeAgent(index);
        return PathError::AgentOffMesh;
    }
    slot.crowdIndex = index;
    // The transform's own position, not the point the crowd snapped it to, or the next update
    // would take the difference for a teleport.
    slot.written = p;
    pushParameters(slot, true);
    return PathError::None;
}

// Gives the place back but keeps the path flag, destination and target reference, so that
// setStopped and warp can carry on with the same walk.
void NavWorld::leaveCrowd(AgentSlot& slot) {
    if (slot.crowdIndex < 0 || !m_crowd) {
        slot.crowdIndex = -1;
        return;
    }
    m_walkingChanged = true;
    m_crowd->removeAgent(slot.crowdIndex);
    slot.crowdIndex = -1;
    slot.agent->m_velocity = Vec3(0.0f);
}

PathError NavWorld::setDestination(NavMeshAgent& agent, Vec3 target) {
    AgentSlot* slot = agent.m_slot;
    if (!slot) return PathError::AgentOff;
    if (!m_mesh) return PathError::NoMesh;
    Vec3 from, to;
    std::uint64_t fromRef = 0, toRef = 0;
    // Nothing is changed until the checks have passed, so a destination refused by them leaves the
    // current walk as it was.
    if (!nearestPoint(agent.transform().position(), kSearchHalfExtents, from, fromRef))
        return PathError::AgentOffMesh;
    if (!nearestPoint(target, kSearchHalfExtents, to, toRef)) return PathError::TargetOffMesh;
    const auto island = [&](std::uint64_t ref) {
        return m_mesh->islands[m_mesh->mesh->decodePolyIdPoly(static_cast<dtPolyRef>(ref))];
    };
    // Two lookups settle whether a path exists, without a path search.
    if (island(fromRef) != island(toRef)) return PathError::Unreachable;

    // The point on the mesh is kept, not the one asked for, so arrival is measured to a place the
    // agent can reach.
    agent.m_destination = to;
    agent.m_hasPath = true;
    slot->targetRef = toRef;
    // The destination is only remembered; setStopped(false) enters the crowd and requests it.
    if (agent.m_stopped) return PathError::None;
    // Moved by game code since the crowd last placed it: start from where it is now.
    if (slot->crowdIndex >= 0 && agent.transform().position() != slot->written) leaveCrowd(*slot);
    if (const PathError e = enterCrowd(*slot); e != PathError::None) {
        agent.m_hasPath = false;
        return e;
    }
    m_crowd->requestMoveTarget(slot->crowdIndex, static_cast<dtPolyRef>(toRef), &to.x);
    return PathError::None;
}

void NavWorld::setStopped(NavMeshAgent& agent, bool stopped) {
    if (agent.m_stopped == stopped) return;
    agent.m_stopped = stopped;
    AgentSlot* slot = agent.m_slot;
    if (!slot) return;
    if (stopped) {
        // Out of the crowd, a stopped agent is no longer something the others steer around.
        leaveCrowd(*slot);
    } else if (agent.m_hasPath && enterCrowd(*slot) == PathError::None) {
        m_crowd->requestMoveTarget(slot->crowdIndex, static_cast<dtPolyRef>(slot->targetRef),
                                   &agent.m_destination.x);
    }
}

// The stored destination is left in place; m_hasPath alone says whether it counts.
void NavWorld::resetPath(NavMeshAgent& agent) {
    agent.m_hasPath = false;
    if (agent.m_slot) leaveCrowd(*agent.m_slot);
}

PathError NavWorld::warp(NavMeshAgent& agent, Vec3 position) {
    AgentSlot* slot = agent.m_slot;
    if (!slot) return PathError::AgentOff;
    if (!m_mesh) return PathError::NoMesh;
    Vec3 onMesh;
    std::uint64_t ref = 0;
    if (!nearestPoint(position, kSearchHalfExtents, onMesh, ref)) return PathError::AgentOffMesh;
    // The order matters: enterCrowd returns at once for a slot still in the crowd, and it reads
    // the starting point from the transform.
    leaveCrowd(*slot);
    agent.transform().setPosition(onMesh);
    if (agent.m_hasPath && !agent.m_stopped && enterCrowd(*slot) == PathError::None)
        m_crowd->requestMoveTarget(slot->crowdIndex, static_cast<dtPolyRef>(slot->targetRef),
                                   &agent.m_destination.x);
    return PathError::None;
}

// ---- the frame ------------------------------------------------------------------------

void NavWorld::turnToward(NavMeshAgent& agent, Vec3 velocity, float deltaTime) {
    // Only the heading counts, so agents stay upright on slopes.
    const Vec3 flat(velocity.x, 0.0f, velocity.z);
    // Too slow to give a direction; the agent keeps facing the way it did.
    if (glm::length(flat) < 1e-3f) return;
    Transform& t = agent.transform();
    const Quat target = lookRotation(flat, kVecUp);
    const Quat current = t.rotation();
    const float angle = angleBetween(current * kVecForward, target * kVecForward);
    const float step = agent.angularSpeed * deltaTime;
    // Turns by at most one step: with 90 degrees to go and a step of 9, slerp gets 0.1. The
    // tiny-angle test avoids dividing by almost nothing.
    t.setRotation(angle <= step || angle < 1e-4f ? target
                                                 : glm::slerp(current, target, step / angle));
}

void NavWorld::update(float deltaTime) {
    dropRemovedAgents();
    // Written this way round so that a NaN is turned away along with zero and negative times.
    if (!m_crowd || !(deltaTime > 0.0f)) return;
    // Only the slots listed here can be in the crowd during this update: the walks go
    // in and out of it only for the slot at hand.
    listWalking();
    bool anyone = false;
    for (AgentSlot* a : m_walking) {
        if (a->crowdIndex < 0) continue;
        NavMeshAgent& agent = *a->agent;
        const Vec3 p = agent.transform().position();
        if (p != a->written) {
            // Teleported by game code: carry on from there.
            leaveCrowd(*a);
            if (enterCrowd(*a) != PathError::None) {
                agent.m_hasPath = false;
                continue;
            }
            m_crowd->requestMoveTarget(a->crowdIndex, static_cast<dtPolyRef>(a->targetRef),
                                       &agent.m_destination.x);
        }
        // Picks up fields that game code has changed since the last frame.
        pushParameters(*a, false);
        anyone = true;
    }
    if (!anyone) return;

    m_crowd->update(deltaTime, nullptr);

    for (AgentSlot* a : m_walking) {
        // Slots that could not enter again after a teleport are still in the list.
        if (a->crowdIndex < 0) continue;
        NavMeshAgent& agent = *a->agent;
        const dtCrowdAgent* ca = m_crowd->getAgent(a->crowdIndex);
        const Vec3 p(ca->npos[0], ca->npos[1], ca->npos[2]);
        agent.m_velocity = {ca->vel[0], ca->vel[1], ca->vel[2]};
        Transform& t = agent.transform();
        t.setPosition(p);
        turnToward(agent, agent.m_velocity, deltaTime);
        // Read back from the transform rather than taken from p: the test for a teleport is exact,
        // and any rounding on the way through would look like one.
        a->written = t.position();
        // With a stopping distance of 0 the agent still arrives within 0.1, as it may never hit
        // the point exactly.
        if (horizontalDistance(p, agent.m_destination) <=
            std::max(agent.stoppingDistance, kArrivalDistance)) {
            agent.m_hasPath = false;
            // The list itself is not touched here, so the loop can go on; leaveCrowd marks it to
            // be rebuilt next time.
            leaveCrowd(*a);
        }
    }
}

}  // namespace engine::detail
