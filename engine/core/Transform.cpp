/*
 * Works out world values on request by walking from a transform up through its owner's parents,
 * keeping no cached world state. Setters that take a world value convert it into the parent's
 * space, store only the local value and then take a new change stamp. A parent's change therefore
 * writes nothing to its children: they pick it up on their next read, and the chain stamps reveal
 * it.
 */
#include "engine/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

Vec3 Transform::localEulerAngles() const {
    return eulerFromQuat(m_localRotation);
}
void Transform::setLocalEulerAngles(Vec3 degrees) {
    m_localRotation = quatFromEuler(degrees);
    markMoved();
}

std::uint64_t Transform::chainStamp() const {
    std::uint64_t newest = m_stamp;
    // An ancestor's move leaves m_stamp here as it was, so the whole chain has to be looked at.
    for (const GameObject* p = m_owner.parent(); p; p = p->parent())
        newest = std::max(newest, p->transform().m_stamp);
    return newest;
}

Transform::ChainStamps Transform::chainStamps() const {
    ChainStamps stamps{m_stamp, turnStamp(), 0};
    for (const GameObject* p = m_owner.parent(); p; p = p->parent()) {
        const Transform& t = p->transform();
        // The two maxima are independent and may come from different transforms: own stamps 9
        // (turn 4) under a root with 7 (turn 7) give any 9, turn 7, depth 1.
        stamps.any = std::max(stamps.any, t.m_stamp);
        stamps.turn = std::max(stamps.turn, t.turnStamp());
        ++stamps.depth;
    }
    return stamps;
}

Mat4 Transform::localToWorldMatrix() const {
    // Translation * rotation * scale, built in place: the rotation's columns scaled,
    // the translation as the last column.
    Mat4 local = glm::mat4_cast(m_localRotation);
    local[0] *= m_localScale.x;
    local[1] *= m_localScale.y;
    local[2] *= m_localScale.z;
    local[3] = Vec4(m_localPosition, 1.0f);
    const GameObject* p = m_owner.parent();
    // The parent's matrix stands on the left, so a point goes through the local transform first;
    // the recursion ends at the root.
    return p ? p->transform().localToWorldMatrix() * local : local;
}

Vec3 Transform::position() const {
    const GameObject* p = m_owner.parent();
    if (!p) return m_localPosition;
    // A root parent is common (a vehicle, a pooled object under its spawner): skip the matrix.
    const Transform& pt = p->transform();
    // A root's local values are its world values. With the parent at x = 10, unturned and scaled
    // by 2, a local x of 1 gives 10 + 2 * 1 = 12.
    if (!p->parent())
        return pt.m_localPosition + pt.m_localRotation * (pt.m_localScale * m_localPosition);
    return pt.transformPoint(m_localPosition);
}

void Transform::setPosition(Vec3 world) {
    const GameObject* p = m_owner.parent();
    // Inverting the parent's matrix needs non-zero scales all the way up the chain.
    m_localPosition = p ? p->transform().inverseTransformPoint(world) : world;
    markShifted();
}

Quat Transform::rotation() const {
    const GameObject* p = m_owner.parent();
    return p ? p->transform().rotation() * m_localRotation : m_localRotation;
}

void Transform::setRotation(Quat world) {
    const GameObject* p = m_owner.parent();
    // Taking the parent's rotation off on the left makes rotation() give `world` back; normalizing
    // keeps rounding errors from building up over repeated turns.
    m_localRotation = glm::normalize(p ? glm::inverse(p->transform().rotation()) * world : world);
    markMoved();
}

Vec3 Transform::eulerAngles() const {
    return eulerFromQuat(rotation());
}
void Transform::setEulerAngles(Vec3 degrees) {
    setRotation(quatFromEuler(degrees));
}

Vec3 Transform::lossyScale() const {
    const GameObject* p = m_owner.parent();
    return p ? p->transform().lossyScale() * m_localScale : m_localScale;
}

Transform::WorldPose Transform::worldPose() const {
    const GameObject* p = m_owner.parent();
    if (!p) return {m_localPosition, m_localRotation, m_localScale};
    if (!p->parent()) {  // a root parent: position()'s own short cut, and one step up
        const Transform& pt = p->transform();
        return {pt.m_localPosition + pt.m_localRotation * (pt.m_localScale * m_localPosition),
                pt.m_localRotation * m_localRotation, pt.m_localScale * m_localScale};
    }
    return {position(), rotation(), lossyScale()};
}

void Transform::translate(Vec3 delta, Space space) {
    // Under no parent or a root parent (a walker under its spawner, a car), the move is
    // worked out in the parent's space directly, without inverting its matrix: the
    // parent's rotation cancels for a move along our own axes.
    const GameObject* p = m_owner.parent();
    if (!p) {
        m_localPosition += space == Space::Self ? m_localRotation * delta : delta;
        markShifted();
        return;
    }
    const Transform& pt = p->transform();
    if (!p->parent() && pt.m_localScale.x != 0.0f && pt.m_localScale.y != 0.0f &&
        pt.m_localScale.z != 0.0f) {
        // position() will turn and scale this offset by the parent again, so both are undone here.
        // Under a parent scaled by 2, a move of 1 adds 0.5 locally, hence the check for zero
        // scales before dividing.
        const Vec3 inParent = space == Space::Self ? m_localRotation * delta
                                                   : glm::inverse(pt.m_localRotation) * delta;
        m_localPosition += inParent / pt.m_localScale;
        markShifted();
        return;
    }
    // From here on `delta` is in world axes, as setPosition() expects.
    if (space == Space::Self) delta = rotation() * delta;
    setPosition(position() + delta);
}

void Transform::rotate(Vec3 degrees, Space space) {
    const Quat q = quatFromEuler(degrees);
    // Multiplying `q` on the right turns about the object's own axes, on the left about the
    // world's.
    if (space == Space::Self) {
        m_localRotation = glm::normalize(m_localRotation * q);
        markMoved();
    } else
        setRotation(q * rotation());
}

void Transform::lookAt(Vec3 worldPoint, Vec3 worldUp) {
    const Vec3 dir = worldPoint - position();
    // A point at the object's own position gives no direction, so the rotation then stays as it
    // is.
    if (glm::length(dir) > 1e-6f) setRotation(lookRotation(dir, worldUp));
}

Vec3 Transform::transformPoint(Vec3 local) const {
    return Vec3(localToWorldMatrix() * Vec4(local, 1.0f));
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    return Vec3(glm::inverse(localToWorldMatrix()) * Vec4(world, 1.0f));
}

Transform* Transform::parent() const {
    GameObject* p = m_owner.parent();
    return p ? &p->transform() : nullptr;
}
std::size_t Transform::childCount() const {
    return m_owner.childCount();
}
Transform* Transform::child(std::size_t index) const {
    GameObject* c = m_owner.child(index);
    return c ? &c->transform() : nullptr;
}
Transform* Transform::find(std::string_view path) const {
    GameObject* c = m_owner.findChild(path);
    return c ? &c->transform() : nullptr;
}

}  // namespace engine
