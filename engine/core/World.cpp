/*
 * Owns the tree of scene objects and drives their components from Awake to OnDestroy. Objects
 * enter through adopt, which hands them to activate; wake and show then call Awake and OnEnable,
 * and a component showing for the first time waits in m_startQueue until runStarts calls Start and
 * puts it in the per-phase call lists. dispatch walks one such list per call. hide and the destroy
 * functions leave null holes there, which compactCallLists closes later, so it must not run inside
 * a dispatch. Ordinary destroys are queued by destroy and carried out in processDestroys, while
 * unloadScene and clear act at once.
 */
#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

World::World() = default;

// Clears explicitly so that OnDisable and OnDestroy run while the queues and the scheduler still
// exist. Left to member destruction, which goes in reverse order of declaration, m_routines would
// be gone before m_roots.
World::~World() {
    clear();
}

// ---- objects ---------------------------------------------------------------------------

GameObject* World::createObject(std::string name, GameObject* parent) {
    auto object = std::make_unique<GameObject>(std::move(name));
    return adopt(std::move(object), parent);
}

GameObject* World::adopt(std::unique_ptr<GameObject> built, GameObject* parent) {
    std::vector<std::unique_ptr<GameObject>> one;
    one.push_back(std::move(built));
    // Taken before the vector is moved away. The object itself stays at its address when its
    // unique_ptr moves, so the pointer can still be returned.
    GameObject* raw = one.back().get();
    adopt(std::move(one), parent);
    return raw;
}

void World::adopt(std::vector<std::unique_ptr<GameObject>> built, GameObject* parent) {
    std::vector<GameObject*> added;
    for (auto& object : built) {
        // Adopting a live object would give it a second owner and a second round of activation.
        ENGINE_ASSERT(object && !object->isLive(),
                      "only objects under construction can be adopted");
        // The parent link is set before the transform is marked moved, and the object is live
        // before its owner takes the unique_ptr, which leaves `object` empty.
        object->m_parent = parent;
        object->transform().markMoved();
        added.push_back(object.get());
        makeLive(object.get());
        if (parent)
            parent->m_children.push_back(std::move(object));
        else
            m_roots.push_back(std::move(object));
    }
    // Everything is in the tree before the first Awake, so Awake can find any of it.
    for (GameObject* o : added)
        if (o->activeInHierarchy()) activate(o);
}

void World::makeLive(GameObject* o) {
    // The whole subtree gets its world here, hidden children too, although activate will skip
    // those.
    o->m_world = this;
    for (auto& c : o->m_children)
        makeLive(c.get());
}

// A path fixes the root and leaves the rest to findChild: "/Canvas/title" loses its leading slash,
// then "title" is looked up under roots named "Canvas". Without a further slash the text is a
// plain name and matches at any depth.
GameObject* World::find(std::string_view nameOrPath, bool includeHidden) const {
    if (nameOrPath.empty()) return nullptr;
    if (nameOrPath.front() == '/') nameOrPath.remove_prefix(1);
    const auto slash = nameOrPath.find('/');
    if (slash != std::string_view::npos) {
        const std::string_view rootName = nameOrPath.substr(0, slash);
        for (const auto& r : m_roots) {
            // Roots may share a name, so a miss or a hidden result under one of them moves on to
            // the next.
            if (r->name() != rootName) continue;
            GameObject* o = r->findChild(nameOrPath.substr(slash + 1));
            if (o && (includeHidden || o->activeInHierarchy())) return o;
        }
        return nullptr;
    }
    // Depth first, stopping at the first match; hidden subtrees are skipped unless asked.
    std::vector<GameObject*> stack;
    // Pushed in reverse so that the first root is popped first; children are pushed the same way
    // below, which gives hierarchy order.
    for (auto it = m_roots.rbegin(); it != m_roots.rend(); ++it)
        stack.push_back(it->get());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        // Checking the object's own flag is enough, since its ancestors were checked before it was
        // pushed. Its children never reach the stack, so the whole branch drops out.
        if (!includeHidden && !o->activeSelf()) continue;
        if (o->name() == nameOrPath) return o;
        for (auto it = o->m_children.rbegin(); it != o->m_children.rend(); ++it)
            stack.push_back(it->get());
    }
    return nullptr;
}

GameObject* World::findWithTag(std::string_view tag) const {
    GameObject* found = nullptr;
    forEachObject([&](GameObject& o) {
        // forEachObject cannot stop early, so the walk goes on after a match and !found keeps the
        // first one.
        if (!found && o.compareTag(tag) && o.activeInHierarchy()) found = &o;
    });
    return found;
}

void World::debugDraw(DebugDraw& draw) const {
    forEachObject([&](GameObject& o) {
        if (!o.activeInHierarchy()) return;
        for (const auto& c : o.components())
            if (c->isActiveAndEnabled()) c->debugDraw(draw);
    });
}

std::vector<GameObject*> World::findObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    forEachObject([&](GameObject& o) {
        if (o.compareTag(tag) && o.activeInHierarchy()) out.push_back(&o);
    });
    return out;
}

namespace {
// Parent before children. The child count is read again on each pass, so children that fn appends
// to o are visited too.
void visit(GameObject& o, const std::function<void(GameObject&)>& fn) {
    fn(o);
    for (std::size_t i = 0; i < o.childCount(); ++i)
        visit(*o.child(i), fn);
}
}  // namespace

void World::forEachObject(const std::function<void(GameObject&)>& fn) const {
    for (std::size_t i = 0; i < m_roots.size(); ++i)
        visit(*m_roots[i], fn);
}

std::size_t World::objectCount() const {
    std::size_t n = 0;
    forEachObject([&](GameObject&) { ++n; });
    return n;
}

void World::destroy(GameObject* object, float delay) {
    if (!object) return;
    if (delay > 0.0f) {
        // Kept as handles, because the target may be gone before its time comes. At game time 10
        // with a delay of 2.5 the entry falls due at 12.5. m_destroyQueued stays clear, so an
        // undelayed destroy can still overtake it.
        m_delayed.push_back({object, nullptr, m_gameTime + delay});
        return;
    }
    // One queue entry per object, however often it is destroyed in a frame.
    if (object->m_destroyQueued) return;
    object->m_destroyQueued = true;
    m_destroyObjects.push_back(object);
}

void World::destroy(Component* component, float delay) {
    if (!component) return;
    if (delay > 0.0f) {
        m_delayed.push_back({nullptr, component, m_gameTime + delay});
        return;
    }
    if (component->m_destroyQueued) return;
    component->m_destroyQueued = true;
    m_destroyComponents.push_back(component);
}

void World::markPersistent(GameObject* object) {
    if (!object) return;
    // unloadScene looks at the flag on roots only, so on a child it would have no effect.
    if (object->parent()) {
        logWarning("scene", "only root objects survive scene loads; {} is a child", object->path());
        return;
    }
    object->m_persistent = true;
}

void World::unloadScene() {
    // Collected first, because destroyObjectNow erases from m_roots and would invalidate a loop
    // over it.
    std::vector<GameObject*> doomed;
    for (const auto& r : m_roots)
        if (!r->m_persistent) doomed.push_back(r.get());
    for (GameObject* o : doomed)
        destroyObjectNow(o);
}

void World::clear() {
    // m_roots is read afresh each time, so roots created by an OnDestroy are destroyed as well.
    // The queues are emptied afterwards, since those same calls may have added to them.
    while (!m_roots.empty())
        destroyObjectNow(m_roots.back().get());
    m_routines.stopEverything();
    m_startQueue.clear();
    m_destroyObjects.clear();
    m_destroyComponents.clear();
    m_delayed.clear();
}

// ---- lifecycle -------------------------------------------------------------------------

void World::onComponentAttached(Component* c) {
    GameObject& o = c->gameObject();
    if (!o.activeInHierarchy()) return;
    wake(c);
    // Everything is checked again because Awake may have disabled the component, hidden its
    // object, or already caused it to be shown.
    if (c->m_enabled && !c->m_shown && o.activeInHierarchy()) show(c);
}

void World::onComponentEnabledChanged(Component* c) {
    // A component that has not woken, or whose object is hidden, only keeps its new flag; activate
    // reads it when the object appears.
    if (!c->m_awoken || !c->gameObject().activeInHierarchy() || c->m_destroyed) return;
    if (c->m_enabled && !c->m_shown) show(c);
    if (!c->m_enabled && c->m_shown) hide(c);
}

void World::activate(GameObject* o) {
    // Walk by index: a call may add components or children as we go.
    for (std::size_t i = 0; i < o->m_components.size(); ++i) {
        if (!o->activeInHierarchy()) return;  // an earlier component hid us again
        Component* c = o->m_components[i].get();
        // Destroyed components can still sit in the list until their object is freed.
        if (c->m_destroyed) continue;
        // A component attached by an earlier Awake was woken by onComponentAttached already;
        // m_awoken and m_shown keep this loop from repeating its calls.
        wake(c);
        if (c->m_enabled && !c->m_shown && o->activeInHierarchy()) show(c);
    }
    for (std::size_t i = 0; i < o->m_children.size(); ++i) {
        if (!o->activeInHierarchy()) return;
        GameObject* child = o->m_children[i].get();
        if (child->m_activeSelf) activate(child);
    }
}

void World::deactivate(GameObject* o) {
    for (std::size_t i = 0; i < o->m_components.size(); ++i) {
        Component* c = o->m_components[i].get();
        // OnDisable runs before the routines are stopped, so one it starts is ended too.
        if (c->m_shown) hide(c);
        // Hiding the object ends its components' routines.
        m_routines.stopAll(c);
    }
    for (std::size_t i = 0; i < o->m_children.size(); ++i) {
        GameObject* child = o->m_children[i].get();
        // A child switched off by its own flag was already hidden, along with what lies below it.
        if (child->m_activeSelf) deactivate(child);
    }
}

void World::wake(Component* c) {
    if (c->m_awoken) return;
    // Set before the call, so that attaching or enabling from inside Awake cannot wake it twice.
    c->m_awoken = true;
    c->Awake();
}

void World::show(Component* c) {
    // Set before OnEnable, so that a component disabling itself there goes through hide and is
    // seen as hidden on return.
    c->m_shown = true;
    c->OnEnable();
    if (!c->m_shown) return;  // switched itself off again
    if (!c->m_started) {
        // Hiding and showing again before Start must not queue it twice.
        if (!c->m_startQueued) {
            c->m_startQueued = true;
            m_startQueue.push_back(c);
        }
    } else {
        addToCallLists(c);
    }
}

void World::hide(Component* c) {
    // The component is out of the lists before OnDisable runs, so it gets no more phase calls even
    // when hidden in the middle of a dispatch.
    c->m_shown = false;
    removeFromCallLists(c);
    c->OnDisable();
}

RoutineId World::startRoutine(Component* owner, Routine routine) {
    return m_routines.start(owner, std::move(routine), m_frame);
}

// ---- call lists ------------------------------------------------------------------------

void World::addToCallLists(Component* c) {
    for (int p = 0; p < Component::kPhaseCount; ++p) {
        // m_phases holds one bit per phase: a value of 5 joins lists 0 and 2. An index of 0 or
        // more means the component is already listed, which makes repeated calls harmless.
        if (!(c->m_phases & (1u << p)) || c->m_listIndex[p] >= 0) continue;
        c->m_listIndex[p] = static_cast<std::int32_t>(m_callLists[p].size());
        m_callLists[p].push_back(c);
    }
}

void World::removeFromCallLists(Component* c) {
    for (int p = 0; p < Component::kPhaseCount; ++p) {
        const std::int32_t i = c->m_listIndex[p];
        if (i < 0) continue;
        // Leaves a hole instead of erasing, so the other stored indices stay right and a running
        // dispatch skips nobody. The hole count must match the nulls in the list, as callListSize
        // subtracts it.
        m_callLists[p][static_cast<std::size_t>(i)] = nullptr;
        ++m_callListHoles[p];
        c->m_listIndex[p] = -1;
    }
}

void World::runStarts() {
    // Starts queued by these Starts wait for the next pass.
    std::vector<Handle<Component>> batch;
    batch.swap(m_startQueue);
    for (const Handle<Component>& h : batch) {
        Component* c = h.get();
        if (!c) continue;
        // Cleared before the checks below: a component that is hidden now loses its place, and its
        // next show must be able to queue it again.
        c->m_startQueued = false;
        if (!c->m_shown || c->m_started || c->m_destroyed) continue;
        // Set before Start, so that switching off and on inside Start goes to the call lists and
        // not back into the queue.
        c->m_started = true;
        c->Start();
        // Start may have switched the component off.
        if (c->m_shown) addToCallLists(c);
    }
}

void World::dispatch(Component::Phase phase) {
    auto& list = m_callLists[phase];
    const unsigned bit = 1u << phase;
    // Components added during the walk were started this frame; they join next frame.
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        // A crowd's components lie all over the heap: ask for the next ones and their
        // objects' transforms ahead of their calls, so the loads overlap.
        if (i + 4 < n) {
            // Its first two lines: the engine's flags end the first, and a behaviour's
            // own per-frame fields start right after them.
            const char* ahead = reinterpret_cast<const char*>(list[i + 4]);
            __builtin_prefetch(ahead);
            __builtin_prefetch(ahead + 64);
        }
        // Reading m_object touches the component itself, so this looks less far ahead than the
        // prefetch above. At i = 10 it reads component 12, whose lines were requested at i = 8.
        // Unlike a prefetch hint, the read needs the null check.
        if (i + 2 < n)
            if (const Component* ahead = list[i + 2]) ahead->m_object->prefetch();
        // Indexed afresh each time, because a call can grow the list and move its storage, or turn
        // a later entry into a hole.
        Component* c = list[i];
        if (c == nullptr) continue;
        switch (phase) {
            case Component::kFixedUpdate:
                c->FixedUpdate();
                break;
            case Component::kUpdate:
                c->Update();
                break;
            case Component::kLateUpdate:
                c->LateUpdate();
                break;
            case Component::kOnGUI:
                c->OnGUI();
                break;
            default:
                break;
        }
        // A component whose phase bit is clear after its call leaves this list. Its stored index
        // is used instead of i, since the call may have removed it and added it again at the end.
        // Reading c here relies on destroys being queued.
        if (!(c->m_phases & bit) && c->m_listIndex[phase] >= 0) {
            list[static_cast<std::size_t>(c->m_listIndex[phase])] = nullptr;
            ++m_callListHoles[phase];
            c->m_listIndex[phase] = -1;
        }
    }
}

void World::compactCallLists() {
    for (int p = 0; p < Component::kPhaseCount; ++p) {
        auto& list = m_callLists[p];
        // Closing the holes rewrites the index of every component after the first one:
        // done for a few holes each frame, that walks a whole crowd's components. The
        // walks skip holes, so they wait until they are a quarter of the list; the
        // order of the components left is the same either way.
        if (m_callListHoles[p] == 0 || m_callListHoles[p] * 4 < list.size()) continue;
        // With 100 entries, 24 holes still wait (96 < 100) and 25 are closed, leaving 75.
        std::size_t out = 0;
        for (Component* c : list) {
            if (!c) continue;
            c->m_listIndex[p] = static_cast<std::int32_t>(out);
            // out never runs ahead of the entry being read, so the list can be packed in place.
            list[out++] = c;
        }
        list.resize(out);
        m_callListHoles[p] = 0;
    }
}

std::size_t World::callListSize(Component::Phase phase) const {
    return m_callLists[phase].size() - m_callListHoles[phase];
}

void World::broadcastApplicationPause(bool paused) {
    // The targets are gathered before anyone is called, because a callback may change the tree
    // during the walk. Handles let those that have gone since be skipped.
    std::vector<Handle<Component>> targets;
    forEachObject([&](GameObject& o) {
        if (!o.activeInHierarchy()) return;
        for (const auto& c : o.components())
            if (c->isActiveAndEnabled()) targets.emplace_back(c.get());
    });
    for (const auto& h : targets)
        if (Component* c = h.get()) c->OnApplicationPause(paused);
}

// ---- destruction -----------------------------------------------------------------------

void World::processDestroys(double gameTime) {
    // Delays requested by the OnDestroy calls below count from this time.
    m_gameTime = gameTime;
    for (std::size_t i = 0; i < m_delayed.size();) {
        if (m_delayed[i].at <= gameTime) {
            // Taken out before the erase, which slides the next entry into slot i; that is why i
            // does not advance here.
            DelayedDestroy d = std::move(m_delayed[i]);
            m_delayed.erase(m_delayed.begin() + static_cast<std::ptrdiff_t>(i));
            if (GameObject* o = d.object.get()) destroy(o);
            if (Component* c = d.component.get()) destroy(c);
        } else {
            ++i;
        }
    }
    // OnDestroy may queue more; walk by index until the queues are empty.
    while (!m_destroyObjects.empty() || !m_destroyComponents.empty()) {
        std::vector<Handle<Component>> components;
        // Swapped out so that OnDestroy can queue more without disturbing this loop; the outer
        // loop picks those up. If a parent and its child are both queued, the child's handle reads
        // as none once the parent has gone.
        components.swap(m_destroyComponents);
        for (const auto& h : components)
            if (Component* c = h.get()) destroyComponentNow(c);
        std::vector<Handle<GameObject>> objects;
        objects.swap(m_destroyObjects);
        for (const auto& h : objects)
            if (GameObject* o = h.get()) destroyObjectNow(o);
    }
}

void World::sendOnDestroy(GameObject* o) {
    for (std::size_t i = 0; i < o->m_components.size(); ++i) {
        Component* c = o->m_components[i].get();
        if (c->m_destroyed) continue;
        // Set before OnDestroy so that it is sent once, even if the component is also queued on
        // its own.
        c->m_destroyed = true;
        m_routines.stopAll(c);
        removeFromCallLists(c);
        // A component on an object that was never active has had no Awake, and so gets no
        // OnDestroy.
        if (c->m_awoken) c->OnDestroy();
    }
    for (std::size_t i = 0; i < o->m_children.size(); ++i)
        sendOnDestroy(o->m_children[i].get());
}

void World::destroyObjectNow(GameObject* o) {
    // The order matters: OnDisable, then OnDestroy for the whole subtree while all of it is still
    // in memory, and only then removal from the tree and freeing.
    if (o->activeInHierarchy()) deactivate(o);
    sendOnDestroy(o);
    std::unique_ptr<GameObject> doomed = detach(o);
    doomed.reset();  // handles to the subtree read as none from here on
}

void World::destroyComponentNow(Component* c) {
    if (c->m_destroyed) return;
    if (c->m_shown) hide(c);
    c->m_destroyed = true;
    m_routines.stopAll(c);
    removeFromCallLists(c);
    if (c->m_awoken) c->OnDestroy();
    auto& list = c->gameObject().m_components;
    // Looked up after OnDestroy, which may have changed the list. The erase frees c, so nothing
    // may use it afterwards.
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == c; });
    if (it != list.end()) list.erase(it);
}

std::unique_ptr<GameObject> World::detach(GameObject* o) {
    auto& list = o->m_parent ? o->m_parent->m_children : m_roots;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == o; });
    ENGINE_ASSERT(it != list.end(), "destroyed object missing from its owner");
    // Moved out first, as erasing a unique_ptr that still owned the object would free it here.
    std::unique_ptr<GameObject> out = std::move(*it);
    list.erase(it);
    return out;
}

}  // namespace engine
