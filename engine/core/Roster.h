#pragma once
// A list that a component class keeps of its own live instances, so that code which
// wants "the results panel" or "every car" asks the class instead of walking the
// whole world and casting every component it meets.
//
// The class decides when a member joins and leaves: a member joins when it is woken
// (Awake) and leaves when it is destroyed (OnDestroy), so the roster holds every woken
// instance, hidden or shown, and the queries below filter on the object's state the
// way the world's own lookups do. Members are held by handle: one destroyed without
// leaving reads as none and is skipped, never touched. Queries go in joining order:
// the world's hierarchy order for objects woken together (a scene's load), waking
// order for objects shown later.
//
//     class reborn : public engine::Component {
//         static inline engine::Roster<reborn> roster;
//         void Awake() override { roster.join(this); }
//         void OnDestroy() override { roster.leave(this); }
//     };
//     reborn* offer = reborn::roster.firstShown();

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace engine {

template <typename T>
class Roster {
public:
    void join(T* member) {
        prune();
        m_members.emplace_back(member);
    }
    void leave(T* member) {
        std::erase_if(m_members, [&](const Handle<T>& h) { return !h || h.get() == member; });
    }

    // The first live member, hidden or shown, or nullptr.
    T* first() const {
        for (const Handle<T>& h : m_members)
            if (T* t = h.get()) return t;
        return nullptr;
    }
    // The first member whose object is active in the hierarchy (what the world's
    // findObjectOfType<T>() finds), or nullptr.
    T* firstShown() const {
        for (const Handle<T>& h : m_members)
            if (T* t = h.get(); t && t->gameObject().activeInHierarchy()) return t;
        return nullptr;
    }
    // Calls fn(T&) for every live member, hidden ones included.
    template <typename Fn>
    void forEach(Fn&& fn) const {
        for (const Handle<T>& h : m_members)
            if (T* t = h.get()) fn(*t);
    }
    // Calls fn(T&) for every member whose object is active in the hierarchy.
    template <typename Fn>
    void forEachShown(Fn&& fn) const {
        for (const Handle<T>& h : m_members)
            if (T* t = h.get(); t && t->gameObject().activeInHierarchy()) fn(*t);
    }
    // Live members, hidden ones included.
    std::size_t size() const {
        return static_cast<std::size_t>(
            std::count_if(m_members.begin(), m_members.end(),
                          [](const Handle<T>& h) { return static_cast<bool>(h); }));
    }

private:
    // Members gone without leaving (a whole engine torn down) are dropped on the next
    // join, so the list stays as long as the live instances.
    void prune() {
        std::erase_if(m_members, [](const Handle<T>& h) { return !h; });
    }

    std::vector<Handle<T>> m_members;
};

}  // namespace engine
