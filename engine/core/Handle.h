#pragma once
// Weak handles to scene objects and components.
//
// Anything that can be destroyed (objects, components, template instances) is held
// through a Handle. A handle reads as none once its target is destroyed, so a routine
// that waits two seconds and resumes finds out that its target is gone instead of
// touching freed memory. Raw pointers are fine within one frame, never across one.

#include <cstddef>
#include <memory>
#include <type_traits>

#include "engine/core/Log.h"

namespace engine {

class EngineObject;

namespace detail {
// Shared between an object and all handles to it; the object clears `target` when
// it dies.
struct Life {
    EngineObject* target = nullptr;
};
}  // namespace detail

// Base of everything a handle can point at.
class EngineObject {
public:
    EngineObject() : m_life(std::make_shared<detail::Life>(detail::Life{this})) {}
    virtual ~EngineObject() { m_life->target = nullptr; }
    EngineObject(const EngineObject&) = delete;
    EngineObject& operator=(const EngineObject&) = delete;

    const std::shared_ptr<detail::Life>& life() const { return m_life; }

private:
    std::shared_ptr<detail::Life> m_life;
};

template <typename T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) : m_life(target ? target->life() : nullptr) {}
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(const Handle<U>& other) : Handle(static_cast<T*>(other.get())) {}

    // The target, or nullptr once it has been destroyed.
    T* get() const {
        if (!m_life || m_life->target == nullptr) return nullptr;
        return static_cast<T*>(m_life->target);
    }
    T* operator->() const {
        T* p = get();
        ENGINE_ASSERT(p != nullptr, "dereferenced an empty or dead handle");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    // get() == target, for a `target` alive now (or nullptr). A live object's handles
    // all share its one block, so this reads the handle alone, not the block: a search
    // through thousands of handles stays in the list's own memory.
    bool refersTo(const EngineObject* target) const {
        if (!target) return get() == nullptr;
        return m_life.get() == target->life().get();
    }

    void reset() { m_life.reset(); }

    friend bool operator==(const Handle& a, const Handle& b) { return a.get() == b.get(); }
    friend bool operator==(const Handle& a, const T* b) { return a.get() == b; }

private:
    std::shared_ptr<detail::Life> m_life;
};

}  // namespace engine
