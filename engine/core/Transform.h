#pragma once
// Position, rotation and scale of a scene object, local to its parent.
// World values are worked out from the parent chain when asked for.

#include <atomic>
#include <cstdint>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

enum class Space { Self, World };

class Transform {
public:
    explicit Transform(GameObject& owner) : m_owner(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return m_owner; }

    Vec3 localPosition() const { return m_localPosition; }
    void setLocalPosition(Vec3 p) {
        m_localPosition = p;
        markShifted();
    }
    Quat localRotation() const { return m_localRotation; }
    void setLocalRotation(Quat q) {
        m_localRotation = glm::normalize(q);
        markMoved();
    }
    Vec3 localScale() const { return m_localScale; }
    void setLocalScale(Vec3 s) {
        m_localScale = s;
        markMoved();
    }
    // Both at once, with one change stamp: a walker's swaying model sets the two every
    // frame. The rotation is normalised as setLocalRotation does.
    void setLocalPositionAndRotation(Vec3 p, Quat q) {
        m_localPosition = p;
        m_localRotation = glm::normalize(q);
        markMoved();
    }
    Vec3 localEulerAngles() const;
    void setLocalEulerAngles(Vec3 degrees);

    Vec3 position() const;
    void setPosition(Vec3 p);
    Quat rotation() const;
    void setRotation(Quat q);
    Vec3 eulerAngles() const;
    void setEulerAngles(Vec3 degrees);
    // The product of the scales up the chain (ignores rotation-induced shear).
    Vec3 lossyScale() const;
    // position(), rotation() and lossyScale() at once, exactly as each gives it, with
    // one walk up a short chain (the physics asks this of every collider that moved).
    struct WorldPose {
        Vec3 position;
        Quat rotation;
        Vec3 scale;
    };
    WorldPose worldPose() const;

    Vec3 forward() const { return rotation() * kVecForward; }
    Vec3 right() const { return rotation() * kVecRight; }
    Vec3 up() const { return rotation() * kVecUp; }

    // Moves by `delta`, along the object's own axes for Space::Self.
    void translate(Vec3 delta, Space space = Space::Self);
    // Rotates by Euler angles in degrees, about own axes for Space::Self.
    void rotate(Vec3 degrees, Space space = Space::Self);
    // Turns the forward axis toward a world point.
    void lookAt(Vec3 worldPoint, Vec3 worldUp = kVecUp);

    Mat4 localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    Vec3 transformDirection(Vec3 local) const { return rotation() * local; }

    // Hierarchy shortcuts (the object holds the hierarchy).
    Transform* parent() const;
    std::size_t childCount() const;
    Transform* child(std::size_t index) const;
    Transform* find(std::string_view path) const;

    // Change stamps, so a system that mirrors transforms (physics) can skip what did not
    // move: every change of a transform, and every change of its parent, gives it a new
    // stamp from one counter that only grows.
    //
    // The counter belongs to the thread that runs the frames, the only one that changes
    // live objects, so taking a stamp is a plain increment: an atomic one waits for
    // every store before it, which a crowd's walk, storing to objects it has not
    // touched yet, pays for at each step. A thread that builds a scene aside (a
    // background load) takes no stamps: its objects keep theirs until they are made
    // live, which stamps them again on the frame thread.
    static std::uint64_t latestStamp() { return s_stamps.load(std::memory_order_relaxed); }
    std::uint64_t stamp() const { return m_stamp; }
    // The newest stamp up the parent chain: when it is not newer than a stamp read
    // before, neither the world pose nor the lossy scale has changed since.
    std::uint64_t chainStamp() const;
    // A second stamp for every change but a move of the local position alone (a turn,
    // a new scale, a new parent, any change marked by markMoved): while no transform
    // up the chain has a newer one, the world rotation and lossy scale are what they
    // were and only the world position can have changed. A walker only walks.
    std::uint64_t turnStamp() const { return m_stamp - m_turnAge; }
    struct ChainStamps {
        std::uint64_t any = 0;   // chainStamp()
        std::uint64_t turn = 0;  // the newest turnStamp() up the chain
        int depth = 0;           // parents above this transform
    };
    // Both stamps and the chain's depth in one walk up the chain.
    ChainStamps chainStamps() const;
    // A change of anything, the position, rotation, scale or parent, made here or by
    // the object (a reparent, an object made live): both stamps.
    void markMoved() {
        if (t_buildingAside) return;
        m_stamp = takeStamp();
        m_turnAge = 0;
    }
    // For the thread that builds a scene aside, before it builds anything: from now on
    // its changes take no stamp.
    static void buildAsideOnThisThread() { t_buildingAside = true; }

private:
    // A change of the local position alone: the change stamp, not the turn stamp.
    void markShifted() {
        if (t_buildingAside) return;
        const std::uint64_t next = takeStamp();
        const std::uint64_t age = m_turnAge + (next - m_stamp);
        m_turnAge = age > kOldestTurn ? kOldestTurn : static_cast<std::uint32_t>(age);
        m_stamp = next;
    }
    // The turn stamp is kept as its distance back from the change stamp, in 32 bits
    // so that it shares the change's bytes. A distance past them is held at the
    // largest: the turn then reads newer than it was, which only costs a mirror a
    // full look (after some 4 billion moves without a turn).
    static constexpr std::uint32_t kOldestTurn = 0xFFFFFFFFu;

    // The next stamp from the counter (frame thread only: a plain load and store).
    static std::uint64_t takeStamp() {
        const std::uint64_t next = s_stamps.load(std::memory_order_relaxed) + 1;
        s_stamps.store(next, std::memory_order_relaxed);
        return next;
    }

    static inline std::atomic<std::uint64_t> s_stamps{0};
    static inline thread_local bool t_buildingAside = false;

    // What a move writes (the stamps, the position, the rotation: 40 bytes) comes first
    // and together, so that a walker's step dirties one cache line of its object.
    std::uint64_t m_stamp = 0;
    Vec3 m_localPosition{0.0f};
    Quat m_localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    std::uint32_t m_turnAge = 0;  // m_stamp less the turn stamp
    Vec3 m_localScale{1.0f};
    GameObject& m_owner;
};

}  // namespace engine
