// Card draws, the reveal and the skin gallery on the real menu.

#include <algorithm>
#include <array>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/SceneNames.h"
#include "game/menus/Cardview.h"
#include "game/menus/Selectskin.h"
#include "game/menus/Skinview.h"
#include "game/menus/Startview.h"
#include "game/menus/boxview.h"
#include "tests/game/menus/MenuFixture.h"

namespace {

// Checks how a skin is drawn, revealed and chosen, using the real menu scene. A draw on the card
// view rolls a skin, adds it to the record if it is new and opens the reveal popup, which shows
// the skin and saves the record. The gallery then unlocks the entry, and pressing it changes the
// car on the menu. Most tests set the shared player record directly before acting, and those that
// draw freely fix the engine's seed first so the rolls repeat.
class SkinsTest : public MenuFixture {
protected:
    // The base SetUp makes the data folder and the engine, so it has to run before the scene
    // loads.
    void SetUp() override {
        MenuFixture::SetUp();
        load(names::kMenuScene);
        cards = component<Cardview>();
        popup = component<boxview>();
        // A fatal failure in SetUp makes gtest skip the test body, so the tests use both pointers
        // without checking them.
        ASSERT_TRUE(cards && popup);
    }
    Cardview* cards = nullptr;
    boxview* popup = nullptr;
};

TEST_F(SkinsTest, TheBandsOfADrawComeOutAtTheirOddsAndSkinZeroNever) {
    eng->setSeed(1234);
    constexpr int kDraws = 20000;
    std::array<int, 21> seen{};
    for (int i = 0; i < kDraws; ++i) {
        const int skin = Cardview::rollSkin();
        ASSERT_TRUE(skin >= 0 && skin <= 20) << skin;
        ++seen[static_cast<std::size_t>(skin)];
    }
    EXPECT_EQ(seen[0], 0);
    auto share = [&](int from, int to) {
        int n = 0;
        for (int s = from; s <= to; ++s)
            n += seen[static_cast<std::size_t>(s)];
        return 100.0 * n / kDraws;
    };
    // Each tolerance is about four standard deviations or more for 20000 draws. For the 56% band
    // one deviation is about 0.35 points, against the 1.5 allowed.
    EXPECT_NEAR(share(1, 5), 56.0, 1.5);
    EXPECT_NEAR(share(6, 10), 25.0, 1.5);
    EXPECT_NEAR(share(11, 15), 15.0, 1.0);
    EXPECT_NEAR(share(16, 20), 4.0, 0.6);
    // Within a band every skin is as likely.
    EXPECT_NEAR(share(16, 16), 0.8, 0.3);
    // A band's share is split over its five skins: 56 / 5 = 11.2 and 4 / 5 = 0.8.
    EXPECT_NEAR(share(1, 1), 11.2, 1.0);
}

TEST_F(SkinsTest, TheRollPicksTheBandAtItsEdges) {
    struct Case {
        int roll, pick, skin;
    };
    // The roll picks the band and the pick, 1 to 5, the skin in it. Rolls 0-55, 56-80, 81-95 and
    // 96-99 make 56, 25, 15 and 4 chances in 100. Roll 81 with pick 1 is the first skin of the
    // third band, 11.
    for (const Case c : {Case{0, 1, 1}, Case{55, 5, 5}, Case{56, 1, 6}, Case{80, 5, 10},
                         Case{81, 1, 11}, Case{95, 5, 15}, Case{96, 1, 16}, Case{99, 5, 20}})
        EXPECT_EQ(Cardview::skinFor(c.roll, c.pick), c.skin) << "roll " << c.roll;
}

TEST_F(SkinsTest, AGoldDrawCostsSixHundredAndNeedsThemAll) {
    Playerinfo& r = Playerinfo::Instance();
    r.gold = 599;
    cards->buymoneyfunc();
    EXPECT_EQ(r.gold, 599);
    EXPECT_FALSE(popup->gameObject().activeSelf());
    r.gold = 600;
    cards->buymoneyfunc();
    EXPECT_EQ(r.gold, 0);
    EXPECT_TRUE(popup->gameObject().activeSelf());
    EXPECT_EQ(saved().substr(0, 3), "|0|") << "the reveal saves the gold of the draw";
}

TEST_F(SkinsTest, ADuplicateGivesNothingNewButStillSaves) {
    Playerinfo& r = Playerinfo::Instance();
    r.skinlist = {0, 1, 2, 3, 4, 5};
    eng->setSeed(5);
    // Draw until a skin of the first band comes: all of them are owned.
    for (int i = 0; i < 50; ++i) {
        popup->gameObject().setActive(false);
        // Copied afresh for each draw, because an earlier draw from a higher band may have added a
        // skin.
        const auto owned = r.skinlist;
        // With the old save gone, a file found after the draw can only come from that draw.
        std::filesystem::remove(dir / "data.txt");
        cards->Draw();
        if (popup->value > 5) continue;
        EXPECT_EQ(r.skinlist, owned);
        EXPECT_FALSE(popup->opennew);
        EXPECT_FALSE(popup->newimage->gameObject().activeSelf());
        EXPECT_FALSE(saved().empty());
        return;
    }
    FAIL() << "no skin of the first band in 50 draws";
}

TEST_F(SkinsTest, TheRevealShowsTheSkinsPictureAndBadge) {
    struct Case {
        int skin, badge;
    };
    // The badge does not follow the draw bands: skins 3 and 4 share the first band but have badges
    // 0 and 1.
    for (const Case c : {Case{20, 5}, Case{3, 0}, Case{4, 1}, Case{15, 3}}) {
        // The popup is hidden first because it reads the value and the new flag when it is shown.
        popup->gameObject().setActive(false);
        popup->value = c.skin;
        popup->opennew = true;
        popup->gameObject().setActive(true);
        EXPECT_EQ(popup->image->sprite, "skin" + std::to_string(c.skin));
        EXPECT_EQ(popup->pinzhi->sprite, "quality" + std::to_string(c.badge)) << "skin " << c.skin;
        EXPECT_TRUE(popup->newimage->gameObject().activeSelf());
    }
}

TEST_F(SkinsTest, ALockedEntryIgnoresPressesAndAnOwnedOneDrivesTheMenusCar) {
    Startview* menu = component<Startview>();
    menu->skinfunc();
    frames(1);
    // Gallery entries are named one above their skin, so entry "8" is skin 7, while carlist is
    // indexed by the skin itself.
    engine::GameObject* entry = find("Canvas/skinview/card/Content/8");
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->findChild("bg/lock")->activeSelf());
    ASSERT_TRUE(click(entry));
    EXPECT_EQ(Playerinfo::Instance().nowskin, 0);

    // Skin 7 is won: the reveal unlocks its entry in the open gallery at once.
    Playerinfo::Instance().skinlist.push_back(7);
    popup->value = 7;
    popup->gameObject().setActive(true);
    EXPECT_FALSE(entry->findChild("bg/lock")->activeSelf());
    // The popup is closed so the press can reach the gallery entry.
    popup->gameObject().setActive(false);
    frames(1);
    ASSERT_TRUE(click(entry));
    EXPECT_EQ(Playerinfo::Instance().nowskin, 7);
    EXPECT_TRUE(menu->carlist[7]->activeSelf());
    EXPECT_FALSE(menu->carlist[0]->activeSelf());
    EXPECT_EQ(find("Canvas/skinview/card/Content/8/select") != nullptr, true)
        << "the marker moved to the entry";
}

}  // namespace

namespace {

TEST_F(SkinsTest, ADrawWhileTheRevealIsOpenShowsThatDrawAndNewCarOnlyForANewSkin) {
    Playerinfo& r = Playerinfo::Instance();
    r.skinlist = {0};
    eng->setSeed(77);
    cards->Draw();
    ASSERT_TRUE(popup->gameObject().activeSelf());
    const int first = popup->value;
    EXPECT_EQ(popup->title->text, "NEW CAR!");
    // Draws until one gives another skin, the popup open all along: each reveal is of
    // the draw just made, its badge and title too.
    for (int i = 0; i < 30 && popup->value == first; ++i)
        cards->Draw();
    ASSERT_NE(popup->value, first);
    EXPECT_EQ(r.skinlist.back(), popup->value);
    EXPECT_EQ(popup->image->sprite, "skin" + std::to_string(popup->value));
    EXPECT_TRUE(popup->newimage->gameObject().activeSelf());
    EXPECT_EQ(popup->title->text, "NEW CAR!");
    EXPECT_NE(saved().find(std::to_string(popup->value)), std::string::npos)
        << "each reveal saves its draw";

    // Everything owned: a duplicate says so.
    for (int s = 1; s <= 20; ++s)
        if (std::find(r.skinlist.begin(), r.skinlist.end(), s) == r.skinlist.end())
            r.skinlist.push_back(s);
    // With skins 1 to 20 all owned, whatever is rolled is a duplicate, so the seed does not matter
    // here.
    cards->Draw();
    EXPECT_FALSE(popup->newimage->gameObject().activeSelf());
    EXPECT_EQ(popup->title->text, "ALREADY OWNED");
}

TEST_F(SkinsTest, TheGoldDrawLooksLockedWhenShortAndSaysSoWhenPressedByKey) {
    Playerinfo& r = Playerinfo::Instance();
    r.gold = 599;
    component<Startview>()->casesfunc();
    frames(2);
    auto* price = cards->pricetext.get();
    auto* tip = cards->tiptext.get();
    ASSERT_TRUE(price && tip);
    // Kept to check that the usual line returns after the warning.
    const std::string odds = tip->text;
    EXPECT_EQ(price->color, Cardview::kShortColor);
    EXPECT_EQ(cards->buymoney->targetGraphic->color, Cardview::kLockedColor);
    EXPECT_TRUE(cards->buymoney->interactable) << "it still takes the press that says why";

    // The keys reach it and press it: nothing is drawn, the tip line says why.
    auto* ui = engine::ui::UiSystem::get();
    engine::ui::UiBehaviour* gold = cards->buymoney.get();
    // Twelve Tabs is a limit, so a button the keys cannot reach fails the assert below instead of
    // looping forever.
    for (int i = 0; i < 12 && ui->keyboardFocus() != gold; ++i)
        key("Tab");
    ASSERT_EQ(ui->keyboardFocus(), gold);
    key("Return");
    EXPECT_EQ(r.gold, 599);
    EXPECT_FALSE(popup->gameObject().activeSelf());
    EXPECT_EQ(tip->text, "NOT ENOUGH GOLD");
    EXPECT_EQ(tip->color, Cardview::kShortColor);
    seconds(Cardview::kShortSeconds + 0.1f);
    EXPECT_EQ(tip->text, odds);

    // Enough gold: the button looks as the scene made it, and the press draws.
    r.gold = 600;
    // The gold was changed directly in the record, so a frame has to run before the button's
    // colours follow it.
    frames(1);
    EXPECT_NE(price->color, Cardview::kShortColor);
    EXPECT_NE(cards->buymoney->targetGraphic->color, Cardview::kLockedColor);
    // The focus is still on the gold button, so Return presses it again without more Tabs.
    key("Return");
    EXPECT_EQ(r.gold, 0);
    EXPECT_TRUE(popup->gameObject().activeSelf());
    EXPECT_EQ(tip->text, odds);
}

TEST_F(SkinsTest, ANewMenuTicksTheCarBeingDrivenInTheGallery) {
    // The driver chose skin 7 before the match; the menu is made anew after it.
    Playerinfo& r = Playerinfo::Instance();
    r.skinlist = {0, 7};
    r.nowskin = 7;
    // The second load makes new components, so the pointers from SetUp belong to the earlier menu
    // and Startview is looked up again.
    load(names::kMenuScene);
    component<Startview>()->skinfunc();
    frames(1);
    engine::GameObject* marker = find("Canvas/skinview/card/Content/8/select");
    ASSERT_NE(marker, nullptr) << "the tick is on the entry of skin 7";
    EXPECT_TRUE(marker->activeInHierarchy());
    // Entry 1 is skin 0. The marker is a single object that sits under the chosen entry, so it
    // must be absent here.
    EXPECT_EQ(find("Canvas/skinview/card/Content/1/select"), nullptr);
}

}  // namespace
