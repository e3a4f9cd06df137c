/*
 * Keeps one process-wide table of shaders by name, created with its built-in entries on first use.
 * find() and add() both hold the registry's mutex while they search or change it. Entries are
 * never removed, so a pointer handed out stays valid while the registry lives.
 */
#include "engine/render/Shader.h"

#include <deque>
#include <mutex>
#include <set>

#include "engine/core/Log.h"

namespace engine {

namespace {

struct Registry {
    std::mutex mutex;
    std::deque<Shader> shaders;  // a deque keeps addresses stable as it grows
    std::set<std::string, std::less<>> warned;

    Registry() {
        shaders.emplace_back("Toon", ShaderProgram::Toon, BlendMode::Opaque);
        shaders.emplace_back("Legacy Shaders/Transparent/Diffuse", ShaderProgram::Toon,
                             BlendMode::Alpha);
        shaders.emplace_back("Unlit/Color", ShaderProgram::Unlit, BlendMode::Opaque);
        shaders.emplace_back("Particles/Alpha Blended", ShaderProgram::Unlit, BlendMode::Alpha);
        shaders.emplace_back("Toon/Ground", ShaderProgram::Toon, BlendMode::Opaque, true);
    }
};

Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

const Shader* Shader::find(std::string_view name) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    for (const Shader& s : r.shaders)
        if (s.name() == name) return &s;
    // insert() reports true only for a name not seen before, so a lookup repeated each frame warns
    // once.
    if (r.warned.insert(std::string(name)).second)
        logWarning("render", "no shader named '{}'", name);
    return nullptr;
}

const Shader* Shader::standard() {
    // Looked up once and cached. Replacing "Toon" through add() keeps its address, so the cached
    // pointer sees the replacement.
    static const Shader* toon = find("Toon");
    return toon;
}

const Shader* Shader::add(std::string name, ShaderProgram program, BlendMode blend,
                          bool groundLayer) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    for (Shader& s : r.shaders)
        if (s.name() == name) {
            // Assigned in place rather than appended, so holders of the old pointer get the new
            // settings and a name never appears twice.
            s = Shader(std::move(name), program, blend, groundLayer);
            return &s;
        }
    r.shaders.emplace_back(std::move(name), program, blend, groundLayer);
    return &r.shaders.back();
}

}  // namespace engine
