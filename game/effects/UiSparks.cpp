#include "game/effects/UiSparks.h"

#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

void UiSparks::Awake() {
    auto* system = getComponent<engine::ParticleSystem>();
    if (!system) return;
    system->drawnByCameras = false;
    m_system = system;
    for (int i = 0; i < poolSize; ++i) {
        engine::GameObject* o = gameObject().addChild("spark");
        auto* rect = o->addComponent<engine::ui::RectTransform>();
        auto* image = o->addComponent<engine::ui::Image>();
        image->sprite = "circle";
        image->raycastTarget = false;
        image->color.a = 0.0f;
        m_pool.push_back({image, rect});
    }
}

void UiSparks::LateUpdate() {
    const engine::ParticleSystem* system = m_system.get();
    if (!system) return;
    // World to this object's own space: canvas units, the object's pivot at the origin.
    const engine::Mat4 toLocal = transform().worldToLocalMatrix();
    const float unitsPerWorld = glm::length(engine::Vec3(toLocal[0]));
    const auto& particles = system->particles();
    for (std::size_t i = 0; i < m_pool.size(); ++i) {
        engine::ui::Image* image = m_pool[i].image.get();
        engine::ui::RectTransform* rect = m_pool[i].rect.get();
        if (!image || !rect) continue;
        if (i >= particles.size()) {
            image->color.a = 0.0f;
            continue;
        }
        const engine::Particle& p = particles[i];
        const engine::Vec3 at = engine::Vec3(toLocal * engine::Vec4(p.position, 1.0f));
        rect->anchoredPosition = {at.x, at.y};
        const float size = system->particleSize(p) * unitsPerWorld;
        rect->sizeDelta = {size, size};
        image->color = system->particleColor(p);
    }
}
