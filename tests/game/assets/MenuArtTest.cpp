// The menus' pictures come out the same whether the first draw paints them (headless),
// workers paint them ahead (windowed), or workers begin only after the draw painted some
// (the match places them, the menu then paints ahead): each lands in its own sprite.

#include "game/assets/MenuArt.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/UiSystem.h"
#include "game/assets/GameIcons.h"

namespace {

enum class Painting { OnFirstDraw, Ahead, AheadAfterADraw };

std::map<std::string, std::vector<std::uint8_t>> menuPictures(Painting painting) {
    engine::Engine engine;
    engine::ui::UiSystem::Options options;
    options.drawEachFrame = painting != Painting::OnFirstDraw;
    engine::ui::UiSystem& ui = engine::ui::UiSystem::install(engine, options);
    if (painting == Painting::AheadAfterADraw) {
        MenuArt::ensure(false);
        ui.sprites().paint(*ui.sprites().find(MenuArt::skinSprite(7)));
        EXPECT_TRUE(ui.sprites().painted(MenuArt::skinSprite(7)));
        EXPECT_FALSE(ui.sprites().painted(MenuArt::skinSprite(0)));
    }
    MenuArt::ensure();
    const engine::ui::UiTexture& t = ui.sprites().texture();
    std::map<std::string, std::vector<std::uint8_t>> out;
    for (const std::string& name :
         {MenuArt::skinSprite(0), MenuArt::skinSprite(7), MenuArt::skinSprite(20),
          MenuArt::qualitySprite(5), MenuArt::rankSprite(0), MenuArt::rankSprite(4),
          std::string("icon_music_off")}) {
        const engine::ui::Sprite* s = ui.sprites().find(name);
        if (!s) {
            ADD_FAILURE() << name << " is missing";
            continue;
        }
        std::vector<std::uint8_t>& px = out[name];
        for (int y = 0; y < s->height; ++y) {
            const auto* row = &t.pixels[(std::size_t(s->y + y) * t.width + s->x) * 4];
            px.insert(px.end(), row, row + s->width * 4);
        }
    }
    return out;
}

}  // namespace

TEST(MenuArt, PicturesPaintedAheadMatchThoseThePaintsFirstDrawMakes) {
    registerGameIcons();
    const auto lazy = menuPictures(Painting::OnFirstDraw);
    const auto ahead = menuPictures(Painting::Ahead);
    const auto late = menuPictures(Painting::AheadAfterADraw);
    ASSERT_EQ(lazy.size(), 7u);
    for (const auto& [name, pixels] : lazy) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ahead.at(name), pixels);
        EXPECT_EQ(late.at(name), pixels);
        bool painted = false;  // some texel is not transparent
        for (std::size_t i = 3; i < pixels.size(); i += 4)
            painted = painted || pixels[i] > 0;
        EXPECT_TRUE(painted);
    }
    // Different pictures differ, so a picture in the wrong slot would show.
    EXPECT_NE(lazy.at(MenuArt::skinSprite(0)), lazy.at(MenuArt::skinSprite(7)));
    EXPECT_NE(lazy.at(MenuArt::rankSprite(0)), lazy.at(MenuArt::rankSprite(4)));
}
