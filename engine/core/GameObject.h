#pragma once
// Scene objects: a name, a tag, an active flag, a place in the hierarchy, a
// transform and an ordered list of components.
//
// An object is "live" once it belongs to the running world; before that (while a
// scene or template builder is filling it in) adding components wakes nothing.
// Objects are owned by their parent, roots by the world. Destroying is deferred to
// the end of the frame (engine::destroy).

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeName.h"

namespace engine {

class World;

class GameObject : public EngineObject {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    const std::string& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }
    const std::string& tag() const { return m_tag; }
    void setTag(std::string tag) { m_tag = std::move(tag); }
    bool compareTag(std::string_view tag) const { return m_tag == tag; }

    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const;
    // Shows or hides the object and its subtree (OnEnable/OnDisable, Awake the
    // first time). Hiding ends the routines of its components.
    void setActive(bool active);

    Transform& transform() { return m_transform; }
    const Transform& transform() const { return m_transform; }

    // ---- hierarchy ----------------------------------------------------------------
    GameObject* parent() const { return m_parent; }
    std::size_t childCount() const { return m_children.size(); }
    GameObject* child(std::size_t index) const;
    const std::vector<std::unique_ptr<GameObject>>& children() const { return m_children; }
    // A descendant by relative path, "a/b/c"; hidden objects are found too.
    GameObject* findChild(std::string_view path) const;
    // Creates a child object (live and woken if this object is live).
    GameObject* addChild(std::string name);
    // Takes a built child that is not live yet (scene and template builders).
    GameObject* attachChild(std::unique_ptr<GameObject> child);
    // Moves the object under `newParent` (nullptr: to the roots). With
    // worldPositionStays the world pose is kept, else the local one.
    void setParent(GameObject* newParent, bool worldPositionStays = true);
    int siblingIndex() const;
    // "Canvas/title": names from the root down.
    std::string path() const;
    GameObject* root();

    // ---- components -----------------------------------------------------------------
    template <typename T, typename... Args>
    T* addComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        attach(std::move(component), typeNameOf<T>());
        return raw;
    }
    Component* attach(std::unique_ptr<Component> component, std::string_view typeName);

    // A component of a final class (the rect, the canvas, the particle system: the ones
    // looked up every frame) is told by its exact type, with no dynamic_cast.
    template <typename T>
    T* getComponent() const {
        for (const auto& c : m_components)
            if (!c->m_destroyed)
                if (auto* t = componentAs<T>(c.get())) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (const auto& c : m_components)
            if (!c->m_destroyed)
                if (auto* t = componentAs<T>(c.get())) out.push_back(t);
        return out;
    }
    // Searches this object, then its descendants depth first.
    template <typename T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = getComponent<T>()) return t;
        for (const auto& child : m_children)
            if (T* t = child->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren<T>(out, includeInactive);
        return out;
    }
    // The same into `out` (emptied first), for a walk made every frame: a list kept by
    // the caller is filled again without allocating.
    template <typename T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        out.clear();
        collectInChildren<T>(out, includeInactive);
    }
    // Searches this object, then its ancestors.
    template <typename T>
    T* getComponentInParent() const {
        for (const GameObject* o = this; o; o = o->m_parent)
            if (T* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    // By plain class name ("Camera").
    Component* getComponent(std::string_view typeName) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

    // Offers a named message to every component; true when one understood it.
    bool sendMessage(std::string_view message);

    // Asks the cache for the two lines a frame reads of an object (see the fields): a
    // walk over a crowd calls this a few objects ahead of the one it works on.
    void prefetch() const {
        __builtin_prefetch(this);
        __builtin_prefetch(reinterpret_cast<const char*>(this) + 64);
    }

    bool isLive() const { return m_world != nullptr; }
    World* world() const { return m_world; }
    bool isDestroyQueued() const { return m_destroyQueued; }
    bool persistent() const { return m_persistent; }

private:
    friend class World;
    friend class Transform;

    template <typename T>
    static T* componentAs(Component* c) {
        if constexpr (std::is_final_v<T>)
            return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
        else
            return dynamic_cast<T*>(c);
    }

    template <typename T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (const auto& c : m_components)
            if (!c->m_destroyed)
                if (auto* t = componentAs<T>(c.get())) out.push_back(t);
        for (const auto& child : m_children)
            child->template collectInChildren<T>(out, includeInactive);
    }

    // What every frame reads of a walker (its transform, its place in the tree, whether
    // it is shown) comes first, in the object's first two cache lines: the transform's
    // written part first, then what is only read. The names and lists, read by
    // lookups, follow.
    Transform m_transform{*this};
    GameObject* m_parent = nullptr;
    World* m_world = nullptr;
    bool m_activeSelf = true;
    bool m_destroyQueued = false;
    bool m_persistent = false;
    std::string m_name;
    std::string m_tag = "Untagged";
    std::vector<std::unique_ptr<GameObject>> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
};

template <typename T>
T* Component::getComponent() const {
    return m_object->getComponent<T>();
}

// Handles to objects and components show as the object's path in scripts and the
// inspector, and are set from a path.
namespace detail {
Json objectPathJson(const GameObject* object);
GameObject* objectFromPathJson(const Json& j, bool& ok);
}  // namespace detail

template <>
struct FieldCodec<Handle<GameObject>> {
    static constexpr const char* kType = "object";
    static Json get(const Handle<GameObject>& h) { return detail::objectPathJson(h.get()); }
    static bool set(Handle<GameObject>& h, const Json& j) {
        bool ok = false;
        GameObject* o = detail::objectFromPathJson(j, ok);
        if (ok) h = o;
        return ok;
    }
};

template <typename T>
struct FieldCodec<Handle<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static constexpr const char* kType = "component";
    static Json get(const Handle<T>& h) {
        return detail::objectPathJson(h ? &h->gameObject() : nullptr);
    }
    static bool set(Handle<T>& h, const Json& j) {
        bool ok = false;
        GameObject* o = detail::objectFromPathJson(j, ok);
        if (!ok) return false;
        if (o == nullptr) {
            h = nullptr;
            return true;
        }
        T* c = o->getComponent<T>();
        if (!c) return false;
        h = c;
        return true;
    }
};

}  // namespace engine
