#include "game/effects/UiSparks.h"

#include <algorithm>
#include <memory>

#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

void UiSparks::Awake() {
    auto* system = getComponent<engine::ParticleSystem>();
    if (!system) return;
    system->drawnByCameras = false;
    m_system = system;
    // The pictures are made whole before they join the scene, then join it in one go:
    // each one woken as a finished object, not once for itself and once a component
    // (every kill's soul makes a pool).
    std::vector<std::unique_ptr<engine::GameObject>> built;
    built.reserve(static_cast<std::size_t>(std::max(0, poolSize)));
    m_pool.reserve(built.capacity());
    for (int i = 0; i < poolSize; ++i) {
        auto o = std::make_unique<engine::GameObject>("spark");
        auto* rect = o->addComponent<engine::ui::RectTransform>();
        auto* image = o->addComponent<engine::ui::Image>();
        image->sprite = "circle";
        image->raycastTarget = false;
        image->color.a = 0.0f;
        m_pool.push_back({image, rect});
        built.push_back(std::move(o));
    }
    if (engine::World* world = gameObject().world())
        world->adopt(std::move(built), &gameObject());
    else
        for (auto& o : built)
            gameObject().attachChild(std::move(o));
}

void UiSparks::LateUpdate() {
    const engine::ParticleSystem* system = m_system.get();
    if (!system) return;
    // World to this object's own space: canvas units, the object's pivot at the origin.
    const engine::Mat4 toLocal = transform().worldToLocalMatrix();
    const float unitsPerWorld = glm::length(engine::Vec3(toLocal[0]));
    const auto& particles = system->particles();
    const std::size_t live = std::min(particles.size(), m_pool.size());
    for (std::size_t i = 0; i < live; ++i) {
        engine::ui::Image* image = m_pool[i].image.get();
        engine::ui::RectTransform* rect = m_pool[i].rect.get();
        if (!image || !rect) continue;
        const engine::Particle& p = particles[i];
        const engine::Vec3 at = engine::Vec3(toLocal * engine::Vec4(p.position, 1.0f));
        rect->anchoredPosition = {at.x, at.y};
        const float size = system->particleSize(p) * unitsPerWorld;
        rect->sizeDelta = {size, size};
        image->color = system->particleColor(p);
    }
    // Pictures past last frame's live ones are clear already: only those that showed a
    // particle then are cleared, so a soul whose sparkles have run out costs nothing.
    for (std::size_t i = live; i < m_lit; ++i)
        if (engine::ui::Image* image = m_pool[i].image.get()) image->color.a = 0.0f;
    m_lit = live;
}
