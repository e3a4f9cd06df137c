// Car labels follow their car 100 canvas units above it, grow with its level and, for
// rivals, show how dangerous the car is compared with the player's.
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiQueries.h"
#include "game/Palette.h"
#include "game/match/Leveltxt.h"
#include "game/match/RivalStanding.h"
#include "tests/game/match/HudFixture.h"

namespace {

class LeveltxtTest : public HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        load(1, [](engine::SceneBuilder& b) {
            engine::GameObject* layer = uibuild::stretch(b, b.roots()[1].get(), "labels");
            for (const char* car : {"player", "Enemyarr/Enemy"}) {
                engine::GameObject* label =
                    uibuild::rect(b, layer, "label", {0.5f, 0.5f}, {0, 0}, {300, 40});
                uibuild::text(label, "", 30, {0.2f, 0.6f, 1.0f, 1.0f});
                uibuild::text(uibuild::rect(b, label, "level", {0.5f, 0.5f}, {0, -36}, {120, 30}),
                              "", 24, {0.2f, 0.6f, 1.0f, 1.0f});
                engine::GameObject* cue =
                    uibuild::rect(b, label, "cue", {0.5f, 0.5f}, {80, -36}, {40, 40});
                uibuild::image(uibuild::rect(b, cue, "chevron", {0.5f, 0.5f}, {0, 0}, {30, 30}),
                               "icon_chevron", {1, 1, 1, 1});
                cue->setActive(false);
                engine::GameObject* target = nullptr;
                for (auto& root : b.roots())
                    if (root->name() == "player" && std::string(car) == "player")
                        target = root.get();
                    else if (root->name() == "Enemyarr" && std::string(car) != "player")
                        target = root->child(0);
                label->addComponent<Leveltxt>()->carinfo = target->getComponent<Carinfo>();
            }
        });
        Playerinfo::Instance().name = "ace";
    }
    static Leveltxt& label(int i) {
        return *engine::find("Canvas/labels", true)
                    ->child(static_cast<std::size_t>(i))
                    ->getComponent<Leveltxt>();
    }
};

TEST_F(LeveltxtTest, ARivalLabelIsColouredByItsLevelAgainstThePlayers) {
    info(player()).level = 3;
    struct Case {
        int level;
        engine::Vec4 color;
    };
    for (const Case& c : {Case{4, {1, 0, 0, 1}}, Case{3, {1, 1, 1, 1}}, Case{2, {0, 1, 0, 1}}}) {
        SCOPED_TRACE(c.level);
        info(rival(0)).level = c.level;
        frames(1);
        EXPECT_EQ(label(1).name->color, c.color);
        EXPECT_EQ(label(1).level->color, c.color);
        EXPECT_EQ(label(1).level->text, fmt::format("LV.{}", c.level));
    }
    // The player's own label keeps its scene colour.
    EXPECT_EQ(label(0).name->color, engine::Vec4(0.2f, 0.6f, 1.0f, 1.0f));
    EXPECT_EQ(label(0).level->text, "LV.3");
}

// Beside the colour, a chevron: up for a stronger rival, down for a weaker one, none
// for an equal one (nor ever on the player's own label); and the blue / orange
// palette swaps only the colours.
TEST_F(LeveltxtTest, AChevronAndThePalettesColoursTellTheStandingToo) {
    info(player()).level = 3;
    struct Case {
        int level;
        RivalStanding standing;
        bool shown;
        float turn;
    };
    const Case cases[] = {{4, RivalStanding::Stronger, true, 0.0f},
                          {3, RivalStanding::Equal, false, 0.0f},
                          {2, RivalStanding::Weaker, true, 180.0f}};
    const std::pair<const char*, StandingPalette> palettes[] = {
        {"standard", StandingPalette::Standard}, {"blue-orange", StandingPalette::BlueOrange}};
    for (const auto& [name, palette] : palettes) {
        eng->settings().palette = name;
        eng->settingsChanged();
        for (const Case& c : cases) {
            SCOPED_TRACE(fmt::format("{} {}", name, c.level));
            info(rival(0)).level = c.level;
            frames(1);
            const engine::Vec4 color = standingColor(c.standing, palette);
            EXPECT_EQ(label(1).name->color, color);
            engine::GameObject* cue = label(1).gameObject().findChild("cue");
            EXPECT_EQ(cue->activeSelf(), c.shown);
            EXPECT_FLOAT_EQ(cue->transform().localEulerAngles().z, c.turn);
            EXPECT_EQ(cue->findChild("chevron")->getComponent<engine::ui::Image>()->color, color);
        }
    }
    EXPECT_FALSE(label(0).gameObject().findChild("cue")->activeSelf());
    EXPECT_EQ(standingColor(RivalStanding::Stronger, StandingPalette::BlueOrange),
              engine::Vec4(1.0f, 0.6f, 0.1f, 1.0f));
}

// The label's text is drawn inside its outline whatever lies behind it (dark road,
// pastel facades, white sills), so the outline is what the colour has to stand out
// from: at least the 4.5 : 1 that small text needs, in both palettes. Without it a
// red label on the road would read at about 2.2 : 1.
TEST(StandingCues, EveryStandingColourStandsOutFromTheLabelsOutline) {
    EXPECT_LT(
        palette::contrastRatio(standingColor(RivalStanding::Stronger, StandingPalette::Standard),
                               palette::kRoad),
        4.5f);
    for (StandingPalette p : {StandingPalette::Standard, StandingPalette::BlueOrange})
        for (RivalStanding s :
             {RivalStanding::Stronger, RivalStanding::Equal, RivalStanding::Weaker}) {
            const float ratio = palette::contrastRatio(standingColor(s, p), kStandingOutline);
            EXPECT_GE(ratio, 4.5f) << static_cast<int>(p) << " " << static_cast<int>(s);
        }
    EXPECT_EQ(kStandingOutline.a, 1.0f) << "the road must not show through the outline";
    // The contrast rule itself, on known pairs.
    EXPECT_NEAR(palette::contrastRatio({0, 0, 0, 1}, {1, 1, 1, 1}), 21.0f, 1e-3f);
    EXPECT_NEAR(palette::contrastRatio({1, 0, 0, 1}, {0, 0, 0, 1}), 5.252f, 1e-3f);
}

TEST_F(LeveltxtTest, TheLabelFloatsAboveItsCarAndGrowsWithItsLevel) {
    EXPECT_EQ(label(1).name->text, "rival0");
    info(rival(0)).level = 5;
    rival(0).transform().setPosition({4, -2, 30});
    frames(1);
    EXPECT_FLOAT_EQ(label(1).transform().localScale().x, 2.0f);
    const engine::Vec3 car = engine::Camera::main()->worldToScreenPoint({4, -2, 30});
    auto* rect = label(1).getComponent<engine::ui::RectTransform>();
    const auto centre = engine::ui::screenCenter(*rect);
    ASSERT_TRUE(centre);
    EXPECT_NEAR(centre->x, car.x, 0.01f);
    EXPECT_NEAR(centre->y, car.y + Leveltxt::kLift, 0.01f);

    // Off the canvas the label keeps its place, text and scale.
    rival(0).transform().setPosition({400, 0, 20});
    info(rival(0)).level = 6;
    frames(1);
    EXPECT_NEAR(engine::ui::screenCenter(*rect)->y, car.y + Leveltxt::kLift, 0.01f);
    EXPECT_EQ(label(1).level->text, "LV.5");
    EXPECT_FLOAT_EQ(label(1).transform().localScale().x, 2.0f);
}

TEST_F(LeveltxtTest, ADestroyedRivalsLabelGoesBlank) {
    frames(1);
    EXPECT_EQ(label(1).level->text, "LV.1");
    rival(0).setActive(false);
    frames(1);
    EXPECT_EQ(label(1).name->text, "");
    EXPECT_EQ(label(1).level->text, "");
}

}  // namespace
