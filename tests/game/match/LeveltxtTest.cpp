// Car labels follow their car 100 canvas units above it, grow with its level and, for
// rivals, show how dangerous the car is compared with the player's.
#include "engine/ui/Text.h"
#include "engine/ui/UiQueries.h"
#include "game/match/Leveltxt.h"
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
