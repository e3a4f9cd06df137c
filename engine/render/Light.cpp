/*
 * Keeps enabled lights in their world's render lists, so main() takes the front entry instead of
 * searching the scene.
 */
#include "engine/render/Light.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSettings.h"

namespace engine {

// Created on the first call and shared by every caller after that.
RenderSettings& RenderSettings::current() {
    static RenderSettings settings;
    return settings;
}

Vec3 Light::direction() const {
    return glm::normalize(transform().forward());
}

// Null without a running engine as well as without a light, so callers must check.
Light* Light::main() {
    Engine* e = Engine::currentOrNull();
    if (!e) return nullptr;
    auto& lights = renderLists(&e->world()).lights;
    return lights.empty() ? nullptr : lights.front();
}

void Light::OnEnable() {
    detail::addUnique(renderLists(gameObject().world()).lights, this);
}
void Light::OnDisable() {
    detail::removeItem(renderLists(gameObject().world()).lights, this);
}

void Light::reflect(Fields& f) {
    f.add("color", color);
    f.add("intensity", intensity);
}

}  // namespace engine
