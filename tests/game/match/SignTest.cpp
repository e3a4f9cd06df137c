// Off-screen markers: on the car while it is in view, blank; clamped 50 pixels inside
// the edge on the line from the screen centre toward it, with "LV" and its level,
// when it is not.
#include "engine/ui/Text.h"
#include "engine/ui/UiQueries.h"
#include "game/match/sign.h"
#include "tests/game/match/HudFixture.h"

namespace {

using engine::Vec2;
using engine::Vec3;

class SignTest : public HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        load(1, [](engine::SceneBuilder& b) {
            engine::GameObject* layer = uibuild::stretch(b, b.roots()[1].get(), "signs");
            engine::GameObject* marker =
                uibuild::rect(b, layer, "sign", {0.5f, 0.5f}, {0, 0}, {100, 100});
            engine::GameObject* badge =
                uibuild::rect(b, marker, "badge", {0.5f, 0.5f}, {0, 0}, {90, 90});
            uibuild::text(uibuild::rect(b, badge, "lv", {0.5f, 0.5f}, {0, 0}, {90, 40}), "", 30,
                          {1, 1, 1, 1});
            auto* s = marker->addComponent<sign>();
            s->target = b.roots()[3]->child(0);
            s->UI_RectTransform = marker;
        });
        marker = engine::find("Canvas/signs/sign", true);
        mark = marker->getComponent<sign>();
        info(rival(0)).level = 3;
    }
    // Puts the rival where (its position + markDistance) projects to `screen`, `depth`
    // in front of the camera.
    void putAt(Vec2 screen, float depth = 20.0f) {
        const engine::Ray ray = engine::Camera::main()->screenPointToRay(screen);
        const Vec3 p = ray.origin + ray.direction * (depth / ray.direction.z);
        rival(0).transform().setPosition(p - mark->markDistance);
        frames(1);
    }
    Vec2 at() const {
        return *engine::ui::screenCenter(*marker->getComponent<engine::ui::RectTransform>());
    }
    std::string text() const { return mark->text->text; }

    engine::GameObject* marker = nullptr;
    sign* mark = nullptr;
};

TEST_F(SignTest, OnScreenTheMarkerSitsOnTheCarBlank) {
    putAt({700, 1300});
    EXPECT_NEAR(at().x, 700, 0.05f);
    EXPECT_NEAR(at().y, 1300, 0.05f);
    EXPECT_EQ(text(), "");
    EXPECT_FALSE(mark->offScreen());
}

TEST_F(SignTest, ACarOffTheRightEdgeIsMarkedFiftyPixelsInAtMidHeight) {
    putAt({1900, 960});
    EXPECT_NEAR(at().x, 1080 - 50, 0.05f);
    EXPECT_NEAR(at().y, 960, 0.05f);
    EXPECT_EQ(text(), "LV3");
    EXPECT_TRUE(mark->offScreen());
    // Its forward (+x) faces the centre, so it points left; the level text stays upright.
    EXPECT_NEAR(marker->transform().localEulerAngles().z, 180.0f, 0.01f);
    EXPECT_NEAR(mark->leveltxtgo->transform().eulerAngles().z, 0.0f, 0.01f);
}

TEST_F(SignTest, ACarBelowAndSlightlyLeftIsMarkedAboveTheBottomEdgeOnTheLineToIt) {
    const Vec2 car{400, -900};
    putAt(car);
    const Vec2 v = car - Vec2(540, 960);
    EXPECT_NEAR(at().y, 50, 0.05f);
    EXPECT_NEAR(at().x, 540 - std::abs(v.x) * 960 / std::abs(v.y), 0.05f);
    EXPECT_EQ(text(), "LV3");
}

TEST_F(SignTest, TheMarkerHidesWithItsCarAndComesBackBlankOnScreen) {
    putAt({1900, 960});
    putAt({540, 960});
    EXPECT_EQ(text(), "");
    rival(0).setActive(false);
    frames(1);
    EXPECT_FALSE(marker->activeSelf());
}

}  // namespace
