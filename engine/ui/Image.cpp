/*
 * Caches the atlas entry behind a sprite name and exposes the picture's settings as fields after
 * those of Graphic.
 */
#include "engine/ui/Image.h"

namespace engine::ui {

const Sprite* Image::resolveSprite(const SpriteAtlas& atlas) {
    // m_resolvedIn starts null, so the first call looks the name up. Later calls reuse the result,
    // null included, until the atlas, its generation or the name differs.
    if (m_resolvedIn != &atlas || m_resolvedGeneration != atlas.generation() ||
        m_resolvedName != sprite) {
        m_resolvedIn = &atlas;
        m_resolvedGeneration = atlas.generation();
        m_resolvedName = sprite;
        m_resolved = sprite.empty() ? nullptr : atlas.find(sprite);
    }
    return m_resolved;
}

void Image::reflect(Fields& f) {
    Graphic::reflect(f);
    // The names stand in the order of the enumerators.
    static const char* const kTypes[] = {"Simple", "Sliced", "Filled"};
    static const char* const kMethods[] = {"Horizontal", "Vertical", "Radial360"};
    f.add("sprite", sprite);
    addEnumField(f, "type", type, kTypes);
    addEnumField(f, "fillMethod", fillMethod, kMethods);
    f.add("fillOrigin", fillOrigin);
    f.add("fillAmount", fillAmount);
    f.add("fillClockwise", fillClockwise);
    f.add("pixelsPerUnitMultiplier", pixelsPerUnitMultiplier);
}

}  // namespace engine::ui
