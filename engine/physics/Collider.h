#pragma once
// A collision volume on a scene object. Colliders on an object with a Rigidbody, or
// under one in the hierarchy, move with that body; any other collider is static
// (it still follows its transform when game code moves it: a trigger on a walker
// that moves by transform).
//
// A collider takes part in physics while it is enabled and its object is active:
// switching it off, hiding its object or destroying it takes it out at once, and its
// running contacts end without an Exit call, as in the commercial engines.
//
// Contacts: two solid colliders report OnCollisionEnter/Stay/Exit; a pair with a
// trigger in it reports OnTriggerEnter/Exit instead. Each side's object (and the
// object of its rigid body, if that is another one) gets the call on every
// component. Two static colliders never report anything to each other.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Rigidbody;
namespace detail {
struct ColliderSlot;
class PhysicsWorld;
}  // namespace detail

class Collider : public Component {
public:
    ~Collider() override;

    // A trigger reports objects passing through it and pushes nothing.
    bool isTrigger = false;

    // The body this collider moves with, or nullptr for a static collider. Known
    // while the collider takes part in physics.
    Rigidbody* attachedRigidbody() const;

    // A box in world space: centre, rotation and half extents (scale applied).
    struct WorldBox {
        Vec3 center{0.0f};
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        Vec3 halfExtents{0.5f};
        // center less the object's world position, as worked out for `center`: while
        // the object only moves (its rotation and scale, and those above it, stay),
        // the box moves with it and keeps this offset.
        Vec3 offset{0.0f};
    };
    virtual WorldBox worldBox() const = 0;
    // What the box is made of besides the transform (a box's size and centre), so the
    // physics can tell that a collider whose transforms did not move is unchanged.
    struct Shape {
        Vec3 size{0.0f};
        Vec3 center{0.0f};
        friend bool operator==(const Shape&, const Shape&) = default;
    };
    virtual Shape shape() const = 0;

    void OnEnable() override;
    void OnDisable() override;
    void reflect(Fields& fields) override;

private:
    friend class detail::PhysicsWorld;
    // Asks the cache for what the physics reads of a collider every step: its virtual
    // table and object, the trigger flag, and a box's size and centre just after it.
    // The sync over a crowd calls this a few colliders ahead of the one it works on.
    void prefetch() const {
        const char* at = reinterpret_cast<const char*>(this);
        __builtin_prefetch(at);
        __builtin_prefetch(at + 64);
        __builtin_prefetch(at + kHotEnd - 1);
    }
    static constexpr std::size_t kHotEnd = sizeof(Component) + 48;  // past a box's fields

    detail::ColliderSlot* m_slot = nullptr;
    detail::PhysicsWorld* m_physics = nullptr;
};

}  // namespace engine
