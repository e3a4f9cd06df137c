#pragma once
// Scenes and templates are C++ builder functions registered by name.
//
// A builder fills a SceneBuilder with objects that are not live yet: it sets every
// field the scene wires, and nothing is woken until the engine adopts the objects
// (so Awake sees the scene's settings). A background load runs the builder and the
// subsystems' preparation (navigation mesh, meshes) on a worker thread, so builders
// and component constructors must not touch the running world or engine::random():
// use SceneBuilder::random() instead.

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"

namespace engine {

class SceneBuilder {
public:
    SceneBuilder(std::string sceneName, std::uint64_t seed);

    // A new object, at the roots or under `parent`.
    GameObject* create(std::string name, GameObject* parent = nullptr);
    // A template's objects inside this scene (not live yet either).
    GameObject* createFromTemplate(std::string_view templateName, GameObject* parent = nullptr);

    const std::string& sceneName() const { return m_sceneName; }
    Random& random() { return m_random; }
    // Progress of the builder itself, 0 to 1 (a background load shows it).
    void reportProgress(float fraction);
    void setProgressSink(std::function<void(float)> sink) { m_progressSink = std::move(sink); }

    std::vector<std::unique_ptr<GameObject>>& roots() { return m_roots; }
    void forEachObject(const std::function<void(GameObject&)>& fn) const;
    template <typename T>
    std::vector<T*> componentsOfType() const {
        std::vector<T*> out;
        forEachObject([&](GameObject& o) {
            for (T* t : o.getComponents<T>())
                out.push_back(t);
        });
        return out;
    }

private:
    std::string m_sceneName;
    Random m_random;
    std::vector<std::unique_ptr<GameObject>> m_roots;
    std::function<void(float)> m_progressSink;
};

using SceneBuildFn = std::function<void(SceneBuilder&)>;
// A template builds exactly one root object and returns it.
using TemplateBuildFn = std::function<GameObject*(SceneBuilder&)>;

// Registries of scenes and templates. Registering a name again replaces it.
class SceneRegistry {
public:
    static void registerScene(std::string name, SceneBuildFn build);
    static void registerTemplate(std::string name, TemplateBuildFn build);
    static const SceneBuildFn* findScene(std::string_view name);
    static const TemplateBuildFn* findTemplate(std::string_view name);
    static std::vector<std::string> sceneNames();
    static std::vector<std::string> templateNames();
};

// A template loaded by name; empty when no template has that name.
class Template {
public:
    Template() = default;
    const std::string& name() const { return m_name; }
    explicit operator bool() const { return m_build != nullptr; }
    const TemplateBuildFn* build() const { return m_build; }

    // Looks a template up. A missing one logs a warning and gives an empty Template.
    static Template load(std::string_view name);

private:
    std::string m_name;
    const TemplateBuildFn* m_build = nullptr;
};

template <>
struct FieldCodec<Template> {
    static constexpr const char* kType = "template";
    static Json get(const Template& t) { return t ? Json(t.name()) : Json(nullptr); }
    static bool set(Template& t, const Json& j) {
        if (j.is_null()) {
            t = Template{};
            return true;
        }
        if (!j.is_string()) return false;
        t = Template::load(j.get<std::string>());
        return static_cast<bool>(t);
    }
};

// A background scene load in progress. Read it on the main thread.
class AsyncOperation {
public:
    // 0 to 1; reaches 1 when the scene has been switched in.
    float progress() const { return m_progress; }
    bool isDone() const { return m_done; }
    const std::string& sceneName() const { return m_sceneName; }
    // When cleared, the prepared scene waits instead of switching in.
    bool allowSceneActivation = true;

private:
    friend class Engine;
    std::string m_sceneName;
    float m_progress = 0.0f;
    bool m_done = false;
};

}  // namespace engine
