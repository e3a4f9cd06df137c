#pragma once
// The world poses of what the cameras draw (mesh renderers and the cameras
// themselves) as they were one step ago, so the window can draw a moment between the
// last two steps: at 144 Hz most displayed frames fall between steps, at 30 Hz two
// steps go by in one. Only the picture blends; the game's transforms are never
// written, so the simulation is the same with or without it.
//
// keep() is called at the start of the last step run before a displayed frame;
// correction() then gives, for a transform, the rigid motion that takes its current
// pose back to the pose `blend` of the way from the kept one to the current one.

#include <unordered_map>

#include "engine/core/Math.h"

namespace engine {

class Transform;
class World;

class PoseHistory {
public:
    // Something that moved further than this in one step jumped (a respawn, a pooled
    // object shown elsewhere): it is drawn where it is, not swept across the arena.
    static constexpr float kJumpDistance = 6.0f;

    // Remembers the world pose of every mesh renderer and camera of `world` now.
    void keep(const World& world);
    void clear() { m_poses.clear(); }
    bool empty() const { return m_poses.empty(); }

    // The rigid motion (a rotation about the current position, then a move) that
    // carries `t` from its current world pose to the blended one; identity when the
    // transform was not kept, did not move, jumped, or `blend` is 1.
    Mat4 correction(const Transform& t, float blend) const;

private:
    struct Pose {
        Vec3 position{0.0f};
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    std::unordered_map<const Transform*, Pose> m_poses;
};

// What the frame plan blends with: the kept poses and how far to blend (1: the
// latest step as it is).
struct PoseBlend {
    const PoseHistory* history = nullptr;
    float blend = 1.0f;
};

}  // namespace engine
