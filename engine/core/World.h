#pragma once
// The running world: every live scene object, the lifecycle calls and the per-frame
// call lists. The frame itself (which phase runs when) is Engine::runFrame.
//
// Changing the tree while it is walked is safe by construction: call lists are walked
// by index and only compacted at the end of the frame, destruction is queued and
// swept at the end of the frame, and Start calls wait in a queue of handles.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

namespace engine {

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // ---- objects -------------------------------------------------------------------
    // A new live object; components added to it later are woken at once.
    GameObject* createObject(std::string name, GameObject* parent = nullptr);
    // Makes built (not yet live) objects live under `parent` (or as roots), then wakes
    // and shows them object by object in hierarchy order.
    void adopt(std::vector<std::unique_ptr<GameObject>> built, GameObject* parent = nullptr);
    GameObject* adopt(std::unique_ptr<GameObject> built, GameObject* parent = nullptr);

    const std::vector<std::unique_ptr<GameObject>>& roots() const { return m_roots; }
    // By name anywhere in the tree, or by path "Canvas/title" from a root. Without
    // includeHidden only objects active in the hierarchy count.
    GameObject* find(std::string_view nameOrPath, bool includeHidden = false) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findObjectsWithTag(std::string_view tag) const;
    // Every object, pre-order, hidden ones included. The callback must not destroy
    // immediately or reparent (queued destroys are fine).
    void forEachObject(const std::function<void(GameObject&)>& fn) const;
    // Every shown component's debugDraw, objects in hierarchy order (the debug view).
    void debugDraw(DebugDraw& draw) const;
    template <typename T>
    T* findObjectOfType(bool includeHidden = false) const {
        T* found = nullptr;
        forEachObject([&](GameObject& o) {
            if (!found && (includeHidden || o.activeInHierarchy())) found = o.getComponent<T>();
        });
        return found;
    }
    template <typename T>
    std::vector<T*> findObjectsOfType(bool includeHidden = false) const {
        std::vector<T*> out;
        forEachObject([&](GameObject& o) {
            if (includeHidden || o.activeInHierarchy())
                for (T* t : o.getComponents<T>())
                    out.push_back(t);
        });
        return out;
    }

    // Deferred to the end of the frame, or `delay` seconds of game time later.
    void destroy(GameObject* object, float delay = 0.0f);
    void destroy(Component* component, float delay = 0.0f);
    // The object (a root) survives scene loads.
    void markPersistent(GameObject* object);
    // Destroys every root that is not persistent, now.
    void unloadScene();
    // Destroys everything, persistent objects included, now.
    void clear();

    std::size_t objectCount() const;

    // ---- frame phases (Engine::runFrame calls these) --------------------------------
    void runStarts();
    void dispatch(Component::Phase phase);
    void processDestroys(double gameTime);
    void compactCallLists();
    void broadcastApplicationPause(bool paused);
    std::size_t callListSize(Component::Phase phase) const;

    RoutineScheduler& routines() { return m_routines; }
    void setFrameClock(std::uint64_t frame, double gameTime) {
        m_frame = frame;
        m_gameTime = gameTime;
    }
    std::uint64_t frame() const { return m_frame; }

    // ---- lifecycle hooks for GameObject and Component -------------------------------
    void onComponentAttached(Component* c);
    void onComponentEnabledChanged(Component* c);
    void activate(GameObject* o);
    void deactivate(GameObject* o);
    RoutineId startRoutine(Component* owner, Routine routine);

    void makeLive(GameObject* o);

private:
    friend class GameObject;  // reparenting moves roots in and out of m_roots

    struct DelayedDestroy {
        Handle<GameObject> object;
        Handle<Component> component;
        double at = 0.0;
    };

    void wake(Component* c);
    void show(Component* c);
    void hide(Component* c);
    void addToCallLists(Component* c);
    void removeFromCallLists(Component* c);
    void destroyObjectNow(GameObject* o);
    void destroyComponentNow(Component* c);
    void sendOnDestroy(GameObject* o);
    std::unique_ptr<GameObject> detach(GameObject* o);

    std::vector<std::unique_ptr<GameObject>> m_roots;
    std::vector<Component*> m_callLists[Component::kPhaseCount];
    std::size_t m_callListHoles[Component::kPhaseCount] = {};
    std::vector<Handle<Component>> m_startQueue;
    std::vector<Handle<GameObject>> m_destroyObjects;
    std::vector<Handle<Component>> m_destroyComponents;
    std::vector<DelayedDestroy> m_delayed;
    RoutineScheduler m_routines;
    std::uint64_t m_frame = 0;
    double m_gameTime = 0.0;
};

}  // namespace engine
