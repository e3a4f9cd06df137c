/*
 * Lays a label out on demand and remembers the inputs of the last layout, so a call with the same
 * inputs gets the stored result back. Since the inputs are compared on each call, a field written
 * directly or through reflect() needs no notice that it changed.
 */
#include "engine/ui/Text.h"

#include "engine/ui/UiSystem.h"

namespace engine::ui {

const TextLayout& Text::layoutFor(FontLibrary& fonts, Vec2 rectSize) {
    Key key{text, fontSize, rectSize, alignment, fontStyle,
            wrap, bestFit,  minSize,  maxSize,   lineSpacing};
    // Compare before copying the string: most labels do not change from frame to frame.
    const bool same =
        m_key.text == text && m_key.rect == rectSize && m_key.alignment == alignment &&
        m_key.style == fontStyle && m_key.wrap == wrap && m_key.bestFit == bestFit &&
        m_key.lineSpacing == lineSpacing &&
        (bestFit ? m_key.minSize == minSize && m_key.maxSize == maxSize : m_key.size == fontSize);
    if (same) return m_layout;
    Font& font = fonts.font(fontStyle);
    TextSettings settings{static_cast<float>(fontSize), rectSize, alignment, wrap, lineSpacing};
    if (bestFit) {
        // The solved size replaces fontSize in the key: with fontSize 40 and a best fit of 28 the
        // key holds 28. That is why the comparison above looks at minSize and maxSize in this
        // mode.
        key.size = bestFitSize(font, text, settings, minSize, maxSize);
        settings.fontSize = static_cast<float>(key.size);
    }
    layoutText(font, text, settings, m_layout);
    m_key = std::move(key);
    return m_layout;
}

void Text::reflect(Fields& f) {
    Graphic::reflect(f);
    static const char* const kStyles[] = {"Normal", "Bold"};
    // The order must follow the alignment's numbers, which layoutText() splits into column (% 3)
    // and row (/ 3): MiddleRight stands at 5, giving column 2 and row 1.
    static const char* const kAnchors[] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                           "MiddleLeft", "MiddleCenter", "MiddleRight",
                                           "LowerLeft",  "LowerCenter",  "LowerRight"};
    static const char* const kEffects[] = {"None", "Outline", "Shadow"};
    f.add("text", text);
    f.add("fontSize", fontSize);
    addEnumField(f, "fontStyle", fontStyle, kStyles);
    addEnumField(f, "alignment", alignment, kAnchors);
    f.add("wrap", wrap);
    f.add("bestFit", bestFit);
    f.add("minSize", minSize);
    f.add("maxSize", maxSize);
    f.add("lineSpacing", lineSpacing);
    addEnumField(f, "effect", effect, kEffects);
    f.add("effectColor", effectColor);
    f.add("effectDistance", effectDistance);
}

}  // namespace engine::ui
