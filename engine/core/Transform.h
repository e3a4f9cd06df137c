#pragma once
// Position, rotation and scale of a scene object, local to its parent.
// World values are worked out from the parent chain when asked for.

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
    void setLocalPosition(Vec3 p) { m_localPosition = p; }
    Quat localRotation() const { return m_localRotation; }
    void setLocalRotation(Quat q) { m_localRotation = glm::normalize(q); }
    Vec3 localScale() const { return m_localScale; }
    void setLocalScale(Vec3 s) { m_localScale = s; }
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

private:
    GameObject& m_owner;
    Vec3 m_localPosition{0.0f};
    Quat m_localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 m_localScale{1.0f};
};

}  // namespace engine
