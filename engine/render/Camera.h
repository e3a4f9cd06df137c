#pragma once
// A camera looking along its object's forward axis (+z), up along its up axis.
//
// `rect` is the part of the screen the camera draws to, as fractions of the reference
// screen: (x, y, width, height) from the bottom left. Camera shake moves x and y; the
// projection keeps the aspect of width x height. Conversions work headless.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

struct Ray {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
};

class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Vec4 backgroundColor{0.55f, 0.78f, 0.95f, 1.0f};
    Vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};
    // Cameras draw in increasing depth; later ones over earlier ones.
    float depth = 0.0f;

    // The shown camera tagged "MainCamera", else the first shown camera; nullptr when
    // the current world has none.
    static Camera* main();

    // Reference-screen pixels (origin bottom left) of a world point; z is the distance
    // in front of the camera (negative behind it). Labels that follow objects call this
    // for each of them every frame: the matrices behind it are worked out once for each
    // pose and setting of the camera (see Placement).
    Vec3 worldToScreenPoint(Vec3 world) const;
    // The ray from the camera through a reference-screen point.
    Ray screenPointToRay(Vec2 screen) const;

    // The camera's viewport in reference-screen pixels (x, y, width, height).
    Vec4 pixelRect() const;
    float aspect() const;
    // World to view, in GL's convention (camera looking down -z).
    Mat4 viewMatrix() const;
    // GL clip space, depth -1..1.
    Mat4 projectionMatrix() const;

    void OnEnable() override;
    void OnDisable() override;
    void reflect(Fields& f) override;

private:
    // The view-projection matrix, its inverse and the camera's place, as last worked out,
    // with what they were worked out from: the transform chain's stamp and the fields.
    // Any change of those works them out again, from the same expressions, so the
    // conversions give the same numbers as without the cache.
    struct Lens {
        float fieldOfView = 0.0f, nearClipPlane = 0.0f, farClipPlane = 0.0f;
        Vec4 rect{0.0f};
        friend bool operator==(const Lens&, const Lens&) = default;
    };
    struct Placement {
        bool valid = false;
        std::uint64_t stamp = 0;
        Lens lens;
        Mat4 viewProjection{1.0f};
        Mat4 inverseViewProjection{1.0f};
        Vec3 position{0.0f};
        Vec3 forward{0.0f};
    };
    const Placement& placement() const;
    mutable Placement m_placement;
};

}  // namespace engine
