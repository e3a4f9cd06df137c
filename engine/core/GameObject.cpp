/*
 * Keeps the object tree consistent while objects are shown, hidden, added and moved. Ownership
 * runs downwards through the child lists, with the world's root list at the top, while m_parent is
 * a plain back pointer that has to change together with those lists. Whether an object is shown
 * depends on its whole parent chain, so the methods that alter the chain or a flag compare the
 * effective state before and after, and tell the world only about a real change. Without a world
 * the same calls just record the structure.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(std::string name) : m_name(std::move(name)) {}

GameObject::~GameObject() {
    // Children first, then our components: handles to any of them read as none after.
    m_children.clear();
    // Left to the compiler, members would go in reverse order of declaration, components before
    // children. Handles to this object itself still resolve during both steps, because the base
    // destructor clears their target only afterwards.
    m_components.clear();
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->m_parent)
        if (!o->m_activeSelf) return false;
    return true;
}

void GameObject::setActive(bool active) {
    if (m_activeSelf == active) return;
    // Has to be read before the flag changes. Under a hidden parent both readings are false, so
    // the flag is stored and the world hears nothing until the parent is shown.
    const bool was = activeInHierarchy();
    m_activeSelf = active;
    if (!m_world) return;
    const bool now = activeInHierarchy();
    if (!was && now) m_world->activate(this);
    if (was && !now) m_world->deactivate(this);
}

GameObject* GameObject::child(std::size_t index) const {
    return index < m_children.size() ? m_children[index].get() : nullptr;
}

// Walks down one name at a time: "a/b" first finds child "a", then "b" among its children. With
// siblings of equal name the first one is taken and there is no going back, so "a/b" fails if only
// the second "a" has a "b". An empty path gives nullptr, not this object.
GameObject* GameObject::findChild(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty() && at) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (const auto& c : at->m_children)
            if (c->m_name == part) {
                next = c.get();
                break;
            }
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(at == this ? nullptr : at);
}

GameObject* GameObject::addChild(std::string name) {
    if (m_world) return m_world->createObject(std::move(name), this);
    auto child = std::make_unique<GameObject>(std::move(name));
    child->m_parent = this;
    child->transform().markMoved();
    m_children.push_back(std::move(child));
    return m_children.back().get();
}

GameObject* GameObject::attachChild(std::unique_ptr<GameObject> child) {
    ENGINE_ASSERT(child && !child->isLive() && !child->m_parent,
                  "attachChild takes a free built object");
    child->m_parent = this;
    // The new parent chain changes the child's world pose although its local values stay the same.
    child->transform().markMoved();
    m_children.push_back(std::move(child));
    GameObject* raw = m_children.back().get();
    if (m_world) {
        // The child is already linked to its parent here, so the activity test below sees the full
        // chain. A child under a hidden parent becomes live without being activated.
        m_world->makeLive(raw);
        if (raw->activeInHierarchy()) m_world->activate(raw);
    }
    return raw;
}

void GameObject::setParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == m_parent) return;
    // Climbs from the new parent to its root. Meeting this object on the way means the move would
    // close a loop, which would leave the subtree owning itself and the upward walks endless.
    for (const GameObject* p = newParent; p; p = p->m_parent)
        ENGINE_ASSERT(p != this, "an object cannot become its own descendant");
    ENGINE_ASSERT(!newParent || newParent->m_world == m_world,
                  "parent and child must both be live or both be under construction");

    // The world pose and activity come from the old parent chain, so they are taken before any
    // link changes.
    const Vec3 pos = m_transform.position();
    const Quat rot = m_transform.rotation();
    const Vec3 scale = m_transform.lossyScale();
    const bool wasActive = activeInHierarchy();

    // Holds ownership between the two lists. Erasing the entry without moving the pointer out
    // first would delete this object in the middle of its own method.
    std::unique_ptr<GameObject> self;
    auto take = [&](std::vector<std::unique_ptr<GameObject>>& from) {
        auto it =
            std::find_if(from.begin(), from.end(), [&](const auto& p) { return p.get() == this; });
        ENGINE_ASSERT(it != from.end(), "object missing from its owner");
        self = std::move(*it);
        from.erase(it);
    };
    if (m_parent) {
        take(m_parent->m_children);
    } else {
        ENGINE_ASSERT(m_world,
                      "a root under construction belongs to its builder; reparent it there");
        m_world->m_roots.erase(std::remove_if(m_world->m_roots.begin(), m_world->m_roots.end(),
                                              [&](auto& p) {
                                                  if (p.get() != this) return false;
                                                  self = std::move(p);
                                                  return true;
                                              }),
                               m_world->m_roots.end());
    }
    m_parent = newParent;
    transform().markMoved();  // a new parent chain: the world pose may differ
    if (newParent) {
        newParent->m_children.push_back(std::move(self));
        // Being persistent does not survive gaining a parent, and moving back to the roots later
        // does not restore it.
        m_persistent = false;
    } else {
        m_world->m_roots.push_back(std::move(self));
    }

    if (worldPositionStays) {
        m_transform.setPosition(pos);
        m_transform.setRotation(rot);
        // Local scale is world scale divided by the parent's: a world scale of 6 under a parent of
        // 2 becomes 3. The lower bound keeps a parent scale of 0 from dividing by zero.
        const Vec3 parentScale = newParent ? newParent->transform().lossyScale() : Vec3(1.0f);
        m_transform.setLocalScale(scale / glm::max(parentScale, Vec3(1e-6f)));
    }

    // Runs last, when links and pose are final, so whatever the world wakes finds the object in
    // its new place. A move between two shown parents triggers neither call.
    if (m_world) {
        const bool now = activeInHierarchy();
        if (!wasActive && now) m_world->activate(this);
        if (wasActive && !now) m_world->deactivate(this);
    }
}

// Position in the parent's list, or among the world's roots. A root still under construction is in
// neither list and reports 0.
int GameObject::siblingIndex() const {
    if (!m_parent && !m_world) return 0;
    const auto& list = m_parent ? m_parent->m_children : m_world->roots();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return 0;
}

std::string GameObject::path() const {
    return m_parent ? m_parent->path() + "/" + m_name : m_name;
}

GameObject* GameObject::root() {
    GameObject* o = this;
    while (o->m_parent)
        o = o->m_parent;
    return o;
}

Component* GameObject::attach(std::unique_ptr<Component> component, std::string_view typeName) {
    ENGINE_ASSERT(component && component->m_object == nullptr, "a component belongs to one object");
    Component* raw = component.get();
    // Owner and type name are set before the world is told, so the component can already reach its
    // object then.
    raw->m_object = this;
    raw->m_typeName = typeName;
    m_components.push_back(std::move(component));
    if (m_world) m_world->onComponentAttached(raw);
    return raw;
}

bool GameObject::sendMessage(std::string_view message) {
    bool understood = false;
    // By index: a handler may add components.
    for (std::size_t i = 0; i < m_components.size(); ++i) {
        // An addition may reallocate the list, which would break an iterator, but the component
        // itself stays put. The size is read anew each round, so a component added by a handler
        // gets the message too.
        Component* c = m_components[i].get();
        if (!c->m_destroyed && c->handleMessage(message)) understood = true;
    }
    return understood;
}

// Compares with the name stored by attach(), so a base class name does not find a derived
// component.
Component* GameObject::getComponent(std::string_view typeName) const {
    for (const auto& c : m_components)
        if (!c->m_destroyed && c->m_typeName == typeName) return c.get();
    return nullptr;
}

}  // namespace engine
