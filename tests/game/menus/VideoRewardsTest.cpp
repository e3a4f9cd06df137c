// One watched video pays once on the real menu: the free upgrade and the free card
// draw, each served by the server-validated placement (validated, then closed).

#include <algorithm>

#include "engine/sdk/AdScreen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/SceneNames.h"
#include "game/ads/RewardedVideoAdScene.h"
#include "game/menus/Cardview.h"
#include "game/menus/Startview.h"
#include "game/menus/boxview.h"
#include "tests/game/menus/MenuFixture.h"

namespace {

class VideoRewardsTest : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        // Only placement 2 serves: placement 1 has no fill, the mediation no video.
        ASSERT_EQ(engine::SdkKnobs::set("rewarded1", "fail:no fill"), std::nullopt);
        ASSERT_EQ(engine::SdkKnobs::set("mediation-video", "no"), std::nullopt);
        ASSERT_EQ(engine::SdkKnobs::set("validation", "ok"), std::nullopt);
        load(names::kMenuScene);
        menu = component<Startview>();
        broker = RewardedVideoAdScene::current();
        ASSERT_TRUE(menu && broker);
        seconds(0.6f);
        ASSERT_TRUE(broker->isLoaded2);
        ASSERT_FALSE(broker->isLoaded1);
    }
    // Design events whose text starts with `prefix`.
    int reported(const std::string& prefix) {
        const std::string all = analytics();
        const std::string needle = "\"name\":\"" + prefix;
        int n = 0;
        for (auto at = all.find(needle); at != std::string::npos; at = all.find(needle, at + 1))
            ++n;
        return n;
    }
    // The video plays to its end under the simulated viewer, and a little more.
    void watch() {
        ASSERT_TRUE(engine::AdScreen::showing());
        seconds(5.5f);
        ASSERT_FALSE(engine::AdScreen::showing());
        seconds(1.0f);
    }

    Startview* menu = nullptr;
    RewardedVideoAdScene* broker = nullptr;
};

TEST_F(VideoRewardsTest, OneFreeUpgradeVideoRaisesTheLevelByExactlyOne) {
    Playerinfo& r = Playerinfo::Instance();
    r.gold = 0;
    r.canbuypower = true;
    frames(5);  // the button's ready sign sees the video
    ASSERT_TRUE(menu->powervideo->gameObject().activeSelf());
    ASSERT_TRUE(menu->powervideo->interactable);
    ASSERT_TRUE(click(&menu->powervideo->gameObject()));
    watch();
    EXPECT_EQ(r.power, 2);
    EXPECT_FALSE(r.canbuypower);
    EXPECT_EQ(r.gold, 0);
    EXPECT_TRUE(broker->didClose2) << "validated, then closed";
    EXPECT_EQ(reported("UpgradeVideo_ShowSuccess:"), 1);
    EXPECT_EQ(saved().substr(0, 9), "|0|1|2|1|") << "gold, speed, power, earning";
}

TEST_F(VideoRewardsTest, OneFreeCardDrawAddsExactlyOneSkinAndTheRevealShowsIt) {
    Playerinfo& r = Playerinfo::Instance();
    const std::vector<int> before = r.skinlist;
    menu->casesfunc();
    frames(1);
    auto* cards = component<Cardview>();
    ASSERT_TRUE(cards && cards->buyvideo);
    ASSERT_TRUE(click(&cards->buyvideo->gameObject()));
    watch();
    ASSERT_EQ(r.skinlist.size(), before.size() + 1);
    const int added = r.skinlist.back();
    EXPECT_EQ(std::count(before.begin(), before.end(), added), 0);
    EXPECT_EQ(reported("SkinULVideo_ShowSuccess:"), 1);

    auto* popup = component<boxview>();
    ASSERT_TRUE(popup && popup->gameObject().activeInHierarchy());
    EXPECT_EQ(popup->value, added);
    EXPECT_EQ(popup->image->sprite, "skin" + std::to_string(added));
    EXPECT_TRUE(popup->newimage->gameObject().activeSelf());
    EXPECT_EQ(popup->title->text, "NEW CAR!");
    // What was revealed is what was saved.
    EXPECT_NE(saved().find(std::to_string(added)), std::string::npos);
}

}  // namespace
