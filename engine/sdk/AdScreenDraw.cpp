// Drawing the ad card and the banner strip for the window: plain quads and text in
// a draw list of their own, put over the UI's list. The card has its own font (and
// so its own glyph atlas), so laying out its text never grows the UI's atlas behind
// the UI's back.

#include <cmath>
#include <memory>

#include "engine/input/Input.h"
#include "engine/sdk/AdScreen.h"
#include "engine/ui/Font.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiDrawList.h"

namespace engine {
namespace {

using ui::UiDrawList;

class Painter {
public:
    explicit Painter(UiDrawList& list) : m_list(list) {}

    void rect(Vec2 min, Vec2 max, Vec4 color) {
        quad(nullptr, min, max, {0, 0}, {1, 1}, ui::packColor(color));
    }

    // Text centred on `centre`.
    void text(ui::Font& font, std::string_view s, Vec2 centre, float size, Vec4 color) {
        ui::TextSettings settings;
        settings.fontSize = size;
        settings.rectSize = {1000.0f, size * 1.4f};
        settings.alignment = ui::TextAnchor::MiddleCenter;
        settings.wrap = false;
        ui::TextLayout layout;
        ui::layoutText(font, s, settings, layout);
        if (!layout.atlas) return;
        const ui::UiTexture& t = layout.atlas->texture();
        const Vec2 texSize(t.width, t.height);
        const Vec2 origin = centre - settings.rectSize * 0.5f;
        const std::uint32_t rgba = ui::packColor(color);
        for (const ui::LaidGlyph& g : layout.glyphs) {
            const Vec2 at(g.glyph->x, g.glyph->y);
            quad(&t, origin + g.min, origin + g.max, at / texSize,
                 (at + Vec2(g.glyph->w, g.glyph->h)) / texSize, rgba);
        }
    }

private:
    void quad(const ui::UiTexture* tex, Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax,
              std::uint32_t rgba) {
        if (m_list.commands.empty() || m_list.commands.back().texture != tex)
            m_list.commands.push_back({tex, static_cast<std::uint32_t>(m_list.indices.size()), 0});
        m_list.commands.back().indexCount += 6;
        const auto base = static_cast<std::uint32_t>(m_list.vertices.size());
        m_list.vertices.push_back({{min.x, min.y}, {uvMin.x, uvMax.y}, rgba});
        m_list.vertices.push_back({{min.x, max.y}, uvMin, rgba});
        m_list.vertices.push_back({{max.x, max.y}, {uvMax.x, uvMin.y}, rgba});
        m_list.vertices.push_back({{max.x, min.y}, uvMax, rgba});
        for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
            m_list.indices.push_back(base + i);
    }

    UiDrawList& m_list;
};

void drawCard(Painter& p, ui::Font& font) {
    const Vec4 kShade{0.05f, 0.06f, 0.09f, 0.97f};
    const Vec4 kCard{0.16f, 0.19f, 0.27f, 1.0f};
    const Vec4 kAccent{1.0f, 0.78f, 0.18f, 1.0f};
    const Vec4 kWhite{1, 1, 1, 1};
    p.rect({0, 0}, {1080, 1920}, kShade);
    p.rect({90, 420}, {990, 1560}, kCard);
    p.rect({90, 1500}, {990, 1560}, kAccent);
    p.text(font, "AD", {540, 1180}, 260.0f, kAccent);
    p.text(font, AdScreen::label(), {540, 930}, 64.0f, kWhite);
    p.rect(AdScreen::kLearnMin, AdScreen::kLearnMax, kAccent);
    p.text(font, "LEARN MORE", (AdScreen::kLearnMin + AdScreen::kLearnMax) * 0.5f, 56.0f, kCard);
    if (AdScreen::closable()) {
        p.rect(AdScreen::kCloseMin, AdScreen::kCloseMax, kWhite);
        p.text(font, "X", (AdScreen::kCloseMin + AdScreen::kCloseMax) * 0.5f, 100.0f, kCard);
        // The close keys of the device the player used last (the pad's in the pad's words).
        const Input* in = Input::get();
        p.text(font, in && in->padUsedLast() ? "A / B to close" : "Esc / Enter to close",
               {540, 300}, 48.0f, kWhite);
    } else {
        const int left = std::max(
            1, static_cast<int>(std::ceil(AdScreen::kCountdownSeconds - AdScreen::secondsShown())));
        p.text(font, std::to_string(left), (AdScreen::kCloseMin + AdScreen::kCloseMax) * 0.5f,
               100.0f, kWhite);
        const std::string line =
            (AdScreen::rewarded() ? "Reward in " : "Close in ") + std::to_string(left);
        p.text(font, line, {540, 300}, 48.0f, kWhite);
    }
}

void drawBanner(Painter& p, ui::Font& font) {
    p.rect({0, 0}, {1080, AdScreen::kBannerHeight}, {0.93f, 0.93f, 0.9f, 1.0f});
    p.rect({24, 40}, {124, AdScreen::kBannerHeight - 40}, {1.0f, 0.78f, 0.18f, 1.0f});
    p.text(font, "AD", {74, AdScreen::kBannerHeight * 0.5f}, 48.0f, {0.16f, 0.19f, 0.27f, 1.0f});
    p.text(font, AdScreen::bannerLabel(), {580, AdScreen::kBannerHeight * 0.5f}, 56.0f,
           {0.16f, 0.19f, 0.27f, 1.0f});
}

}  // namespace

const ui::UiDrawList* AdScreen::drawOver(const ui::UiDrawList* base) {
    if (!showing() && !bannerShown()) return base;
    static std::unique_ptr<ui::Font> font;
    static UiDrawList list;
    if (!font) font = std::make_unique<ui::Font>(ui::findUiFonts(true), true);
    auto paint = [&](UiDrawList& into) {
        Painter p(into);
        // The banner lies under the card: a full-screen ad covers everything.
        if (bannerShown()) drawBanner(p, *font);
        if (showing()) drawCard(p, *font);
    };
    // Laying text out may bake glyphs and grow the atlas, which moves every uv: a
    // first pass bakes whatever this frame needs, the second one is drawn.
    static UiDrawList scratch;
    scratch.clear();
    paint(scratch);
    list.clear();
    if (base) list = *base;
    paint(list);
    return &list;
}

}  // namespace engine
