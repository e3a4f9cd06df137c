/*
 * Builds detached object trees and keeps the named functions that build them. A SceneBuilder owns
 * the roots it creates, while children belong to their parent object; a template runs in a builder
 * of its own, and its root is then moved into the caller's tree. The registry's two maps share one
 * mutex, held for a lookup or a change but not while a build function runs.
 */
#include "engine/core/Scenes.h"

#include <map>
#include <mutex>

#include "engine/core/Log.h"

namespace engine {
namespace {

struct Registry {
    std::mutex mutex;
    // std::map keeps entries at stable addresses, so Template can point into it.
    std::map<std::string, SceneBuildFn, std::less<>> scenes;
    std::map<std::string, TemplateBuildFn, std::less<>> templates;
};

Registry& registry() {
    // Built on first use, so registrations made during static initialisation find it ready.
    static Registry r;
    return r;
}

}  // namespace

SceneBuilder::SceneBuilder(std::string sceneName, std::uint64_t seed)
    : m_sceneName(std::move(sceneName)), m_random(seed) {}

GameObject* SceneBuilder::create(std::string name, GameObject* parent) {
    if (parent) return parent->addChild(std::move(name));
    m_roots.push_back(std::make_unique<GameObject>(std::move(name)));
    return m_roots.back().get();
}

GameObject* SceneBuilder::createFromTemplate(std::string_view templateName, GameObject* parent) {
    const TemplateBuildFn* build = SceneRegistry::findTemplate(templateName);
    if (!build) {
        logWarning("scene", "no template named \"{}\"", templateName);
        return nullptr;
    }
    // The inner seed is drawn from this builder's generator, so the same outer seed and order of
    // draws give the template the same seed.
    SceneBuilder inner(m_sceneName, m_random.nextU32());
    GameObject* root = (*build)(inner);
    if (!root) return nullptr;
    for (auto& r : inner.roots()) {
        // The template returns a plain pointer while inner owns the object, so the owning entry is
        // looked up by address. Other roots are destroyed with inner.
        if (r.get() != root) continue;
        if (parent) return parent->attachChild(std::move(r));
        m_roots.push_back(std::move(r));
        return m_roots.back().get();
    }
    return nullptr;
}

void SceneBuilder::reportProgress(float fraction) {
    if (m_progressSink) m_progressSink(fraction);
}

void SceneBuilder::forEachObject(const std::function<void(GameObject&)>& fn) const {
    std::function<void(GameObject&)> visit = [&](GameObject& o) {
        // A parent is visited before its children.
        fn(o);
        for (std::size_t i = 0; i < o.childCount(); ++i)
            visit(*o.child(i));
    };
    for (const auto& r : m_roots)
        visit(*r);
}

void SceneRegistry::registerScene(std::string name, SceneBuildFn build) {
    std::lock_guard lock(registry().mutex);
    // A repeated name assigns into the existing node, so a pointer handed out earlier keeps its
    // address and reaches the new function.
    registry().scenes[std::move(name)] = std::move(build);
}

void SceneRegistry::registerTemplate(std::string name, TemplateBuildFn build) {
    std::lock_guard lock(registry().mutex);
    registry().templates[std::move(name)] = std::move(build);
}

const SceneBuildFn* SceneRegistry::findScene(std::string_view name) {
    std::lock_guard lock(registry().mutex);
    auto it = registry().scenes.find(name);
    return it == registry().scenes.end() ? nullptr : &it->second;
}

const TemplateBuildFn* SceneRegistry::findTemplate(std::string_view name) {
    std::lock_guard lock(registry().mutex);
    auto it = registry().templates.find(name);
    return it == registry().templates.end() ? nullptr : &it->second;
}

std::vector<std::string> SceneRegistry::sceneNames() {
    std::lock_guard lock(registry().mutex);
    std::vector<std::string> out;
    for (const auto& [name, fn] : registry().scenes)
        out.push_back(name);
    return out;
}

std::vector<std::string> SceneRegistry::templateNames() {
    std::lock_guard lock(registry().mutex);
    std::vector<std::string> out;
    for (const auto& [name, fn] : registry().templates)
        out.push_back(name);
    return out;
}

Template Template::load(std::string_view name) {
    Template t;
    t.m_name = std::string(name);
    // When nothing is found the name is still kept, but the Template tests false.
    t.m_build = SceneRegistry::findTemplate(name);
    if (!t.m_build) logWarning("scene", "no template named \"{}\"", name);
    return t;
}

}  // namespace engine
