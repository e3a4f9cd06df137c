#pragma once
// A text label: UTF-8, shaped and laid out inside its RectTransform (TextLayout.h),
// drawn in the UI's regular or bold font with its fallback chain (Font.h).
//
// For readability over the 3D scene a label can carry an outline (8% of the font
// size, all round) or a drop shadow (offset by effectDistance reference pixels), in
// effectColor; the effect fades with the text's own alpha. Lines overflow the
// rectangle at the bottom rather than being cut; bestFit shrinks (or grows) the font
// size within [minSize, maxSize] until the text fits.

#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace engine::ui {

enum class FontStyle : std::uint8_t { Normal, Bold };  // (declared in Font.h too)
enum class TextEffect : std::uint8_t { None, Outline, Shadow };

class FontLibrary;

class Text : public Graphic {
public:
    UiKind uiKind() const override { return UiKind::Text; }

    std::string text;
    int fontSize = 40;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    bool bestFit = false;
    int minSize = 10;
    int maxSize = 120;
    float lineSpacing = 1.0f;
    TextEffect effect = TextEffect::None;
    Vec4 effectColor{0.0f, 0.0f, 0.0f, 0.85f};
    Vec2 effectDistance{3.0f, -3.0f};

    // The layout for a rectangle of this size, redone only when something it depends
    // on changed. Also what the UI draws; valid until the next call.
    const TextLayout& layoutFor(FontLibrary& fonts, Vec2 rectSize);
    // The layout of the latest draw (or layoutFor call).
    const TextLayout& layout() const { return m_layout; }
    // The font size used: fontSize, or the best fit.
    int resolvedFontSize() const { return m_key.size; }

    void reflect(Fields& f) override;

private:
    struct Key {
        std::string text;
        int size = -1;
        Vec2 rect{-1.0f};
        TextAnchor alignment{};
        FontStyle style{};
        bool wrap = false, bestFit = false;
        int minSize = 0, maxSize = 0;
        float lineSpacing = 0.0f;
        bool operator==(const Key&) const = default;
    };
    Key m_key;
    TextLayout m_layout;
};

}  // namespace engine::ui
