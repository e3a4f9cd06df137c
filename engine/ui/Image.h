#pragma once
// A picture from the sprite atlas, by name, tinted by its colour.
//
//  - Simple: the sprite stretched over the rectangle.
//  - Sliced: nine-slice; the sprite's borders keep their size (in reference pixels,
//    divided by pixelsPerUnitMultiplier) and shrink only when the rectangle is smaller.
//  - Filled: only fillAmount (0..1) of the picture shows. Horizontal fills from the
//    left (fillOrigin 0) or right (1), Vertical from the bottom (0) or top (1),
//    Radial360 sweeps round the centre starting at the bottom (0), right (1), top (2)
//    or left (3), clockwise or not.
// An empty sprite name draws plain colour; an unknown one does too, with a warning.

#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/SpriteAtlas.h"

namespace engine::ui {

enum class ImageType : std::uint8_t { Simple, Sliced, Filled };
enum class FillMethod : std::uint8_t { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
public:
    UiKind uiKind() const override { return UiKind::Image; }

    std::string sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    float fillAmount = 1.0f;
    bool fillClockwise = true;
    float pixelsPerUnitMultiplier = 1.0f;

    // The atlas entry for `sprite`, looked up again only when the name changes.
    const Sprite* resolveSprite(const SpriteAtlas& atlas);

    void reflect(Fields& f) override;

private:
    std::string m_resolvedName;
    const Sprite* m_resolved = nullptr;
    const SpriteAtlas* m_resolvedIn = nullptr;
    std::uint32_t m_resolvedGeneration = 0;
};

}  // namespace engine::ui
