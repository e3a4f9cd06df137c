// The game's icons reach the UI through the engine's sprite library: every one is
// in the atlas of a UI made before or after they were registered, with a soft edge.

#include "game/assets/GameIcons.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/core/Engine.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/UiSystem.h"

namespace {

constexpr const char* kIcons[] = {"icon_coin",   "icon_skull", "icon_star",    "icon_lock",
                                  "icon_play",   "icon_gear",  "icon_music",   "icon_vibration",
                                  "icon_trophy", "icon_arrow", "icon_chevron", "icon_crown",
                                  "icon_plus",   "icon_close", "icon_check"};

}  // namespace

TEST(GameIcons, EveryIconReachesAnAtlasMadeBeforeOrAfterRegistration) {
    engine::Engine engine;
    engine::ui::UiSystem& early = engine::ui::UiSystem::install(engine);
    registerGameIcons();
    engine::ui::UiSystem& late = engine::ui::UiSystem::install(engine);
    for (const char* name : kIcons) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(engine::ui::SpriteLibrary::has(name));
        for (engine::ui::UiSystem* ui : {&early, &late}) {
            const engine::ui::Sprite* s = ui->sprites().find(name);
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(s->width, 128);
            EXPECT_EQ(s->height, 128);
        }
    }
    // The coin's rim is anti-aliased: across its middle row alpha takes in-between values.
    const engine::ui::Sprite& coin = *late.sprites().find("icon_coin");
    const engine::ui::UiTexture& t = late.sprites().texture();
    std::set<int> levels;
    for (int x = 0; x < coin.width / 2; ++x)
        levels.insert(
            t.pixels[((std::size_t(coin.y) + coin.height / 2) * t.width + coin.x + x) * 4 + 3]);
    EXPECT_TRUE(levels.count(0) && levels.count(255));
    EXPECT_GE(levels.size(), 3u);
}
