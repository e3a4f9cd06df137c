// A run without a window paints and synthesises nothing: through the splash and into
// the menu every picture and sound has its place and its size, and none has its pixels
// or samples, until something reads them.

#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/UiSystem.h"
#include "game/SceneNames.h"
#include "game/assets/MenuArt.h"

namespace {

class HeadlessStartTest : public MenuFixture {
protected:
    void SetUp() override {
        // As the headless runner does: no sound device, so no background synthesis.
        engine::ClipLibrary::setBackgroundSynthesis(false);
        MenuFixture::SetUp();
    }
    void TearDown() override {
        MenuFixture::TearDown();
        engine::ClipLibrary::setBackgroundSynthesis(true);
    }
};

TEST_F(HeadlessStartTest, TheSplashAndTheMenuPaintNoPictureAndMakeNoSound) {
    load(names::kSplashScene);
    seconds(1.0f);
    ASSERT_TRUE(eng->loadSceneNow(names::kMenuScene));
    seconds(1.0f);
    ASSERT_EQ(eng->activeSceneName(), names::kMenuScene);

    engine::ui::SpriteAtlas& atlas = engine::ui::UiSystem::get()->sprites();
    const std::vector<std::string> pictures = engine::ui::SpriteLibrary::names();
    ASSERT_FALSE(pictures.empty());
    for (const std::string& name : pictures) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(engine::ui::SpriteLibrary::drawn(name));
        EXPECT_TRUE(atlas.contains(name));
        EXPECT_FALSE(atlas.painted(name));
    }
    // The menu's own pictures have their places and sizes, not their pixels.
    for (const std::string& name :
         {MenuArt::skinSprite(0), MenuArt::rankSprite(4), std::string("icon_music_off")}) {
        SCOPED_TRACE(name);
        const engine::ui::Sprite* s = atlas.find(name);
        ASSERT_NE(s, nullptr);
        EXPECT_GT(s->width, 0);
        EXPECT_FALSE(atlas.painted(name));
    }
    // Every sound knows its length without being made.
    for (const std::string& name : engine::ClipLibrary::names()) {
        SCOPED_TRACE(name);
        const engine::ClipPtr clip = engine::ClipLibrary::find(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_GT(clip->frames(), 0u);
        EXPECT_FALSE(clip->made());
    }

    // Reading the pixels paints them all, the library's pictures once for the process.
    const engine::ui::UiTexture& texture = atlas.texture();
    EXPECT_FALSE(texture.pixels.empty());
    for (const std::string& name : pictures) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(engine::ui::SpriteLibrary::drawn(name));
        EXPECT_TRUE(atlas.painted(name));
    }
    EXPECT_TRUE(atlas.painted(MenuArt::skinSprite(0)));
}

}  // namespace
