// The small effect scripts: the experience ring's fill, the soul's flight to the gold
// counter, and the video-ready sign on a rewarded video button.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/FramePlan.h"
#include "engine/render/ParticleSystem.h"
#include "engine/sdk/SdkKnobs.h"
#include "engine/sdk/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiQueries.h"
#include "game/ads/AdServices.h"
#include "game/ads/RewardedVideoAdScene.h"
#include "game/effects/Loadingsign.h"
#include "game/effects/UiSparks.h"
#include "game/effects/aperture.h"
#include "game/effects/souleff.h"
#include "game/match/Carinfo.h"
#include "game/scenes/EffectsBuild.h"
#include "game/scenes/UiBuild.h"
#include "tests/game/scenes/MatchFixture.h"

namespace {

using engine::GameObject;
using engine::Vec3;

class EffectScriptsTest : public MatchFixture {
protected:
    void load(std::function<void(engine::SceneBuilder&)> build) {
        engine::SceneRegistry::registerScene("effects_fixture", std::move(build));
        ASSERT_TRUE(eng->loadSceneNow("effects_fixture"));
    }
};

TEST(apertureFill, IsTheShareOfTheCurrentLevelsExperience) {
    struct Case {
        int level, exp;
        float fill;
    } cases[] = {
        {1, 0, 0.0f},
        {1, 20, 0.5f},  // 20 of the first 40
        {2, 40, 0.0f},  // just levelled up
        {3, 180, (180.0f - 125.0f) / (240.0f - 125.0f)},
        {2, 141, 1.0f},   // past its next threshold: full until the next gain
        {7, 1000, 0.5f},  // halfway from 800 to 1200
        {8, 1200, 1.0f},
        {8, 5000, 1.0f},  // the top level: full
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(aperture::fillFor(c.level, c.exp), c.fill) << c.level << " " << c.exp;
}

TEST_F(EffectScriptsTest, TheRingOnACarFollowsItsExperience) {
    load([](engine::SceneBuilder& b) {
        GameObject* car = b.create("car");
        car->addComponent<Carinfo>();
        addExperienceRing(b, car);
    });
    auto* info = engine::find("car")->getComponent<Carinfo>();
    info->level = 3;
    info->exp = 180;
    frames(2);
    auto* ring = engine::find("car/aperture/Image")->getComponent<engine::ui::Image>();
    EXPECT_NEAR(ring->fillAmount, 0.478f, 1e-3f);
    EXPECT_EQ(engine::find("car/aperture")->getComponent<aperture>()->carinfo.get(), info);
}

TEST_F(EffectScriptsTest, ARingWhoseCarIsBehindTheCameraIsHiddenUntilItComesIntoView) {
    // The camera at the origin looks down +z; a rival starts behind it, where its ring
    // would sit at the canvas centre round nothing.
    load([](engine::SceneBuilder& b) {
        b.create("camera")->addComponent<engine::Camera>();
        GameObject* car = b.create("car");
        car->transform().setPosition({0.0f, 0.0f, -20.0f});
        car->addComponent<Carinfo>();
        addExperienceRing(b, car);
    });
    frames(1);
    auto* track = engine::find("car/aperture/track")->getComponent<engine::ui::Image>();
    auto* fill = engine::find("car/aperture/Image")->getComponent<engine::ui::Image>();
    EXPECT_FALSE(track->enabled());
    EXPECT_FALSE(fill->enabled());

    engine::find("car")->transform().setPosition({2.0f, 0.0f, 20.0f});
    frames(1);
    EXPECT_TRUE(track->enabled());
    EXPECT_TRUE(fill->enabled());
    const Vec3 car = engine::Camera::main()->worldToScreenPoint({2.0f, 0.0f, 20.0f});
    const auto centre = engine::ui::screenCenter(*track->getComponent<engine::ui::RectTransform>());
    ASSERT_TRUE(centre);
    EXPECT_NEAR(centre->x, car.x, 0.01f);
    EXPECT_NEAR(centre->y, car.y, 0.01f);

    // Back behind: hidden again, and it keeps its last place for when it returns.
    engine::find("car")->transform().setPosition({2.0f, 0.0f, -5.0f});
    frames(1);
    EXPECT_FALSE(track->enabled());
    EXPECT_NEAR(engine::ui::screenCenter(*track->getComponent<engine::ui::RectTransform>())->x,
                car.x, 0.01f);
}

TEST_F(EffectScriptsTest, ASoulFliesToTheGoldCounterAndItsSparklesStopEarly) {
    load([](engine::SceneBuilder& b) {
        GameObject* layer = uibuild::canvas(b, "soulcanvas", 1);
        layer->transform().setLocalEulerAngles({90.0f, 0.0f, 0.0f});
        layer->transform().setLocalScale(Vec3(souleff::kWorldPerCanvasUnit));
        for (const char* name : {"fromCentre", "atCounter"}) {
            GameObject* soul = uibuild::rect(b, layer, name, {0.5f, 0.5f}, {0, 0}, {80, 80});
            auto* sparks = soul->addComponent<engine::ParticleSystem>();
            sparks->looping = true;
            sparks->startSpeed = {0.2f, 0.4f};
            soul->addComponent<UiSparks>();
            soul->addComponent<souleff>();
        }
    });
    GameObject* centre = engine::find("soulcanvas/fromCentre");
    GameObject* counter = engine::find("soulcanvas/atCounter");
    counter->transform().setLocalPosition({-480.0f, 850.0f, 0.0f});
    const Vec3 start = centre->transform().position();
    frames(23);  // 0.38 s: still sparkling
    EXPECT_TRUE(centre->getComponent<engine::ParticleSystem>()->isPlaying());
    {
        // Drawn on the canvas as pictures along the soul's way (they stay where they
        // were emitted), and not by the cameras.
        const engine::Vec2 way = glm::normalize(engine::Vec2(-480.0f, 850.0f));
        const engine::Vec2 soulAt(centre->transform().localPosition());
        int shown = 0;
        for (const auto& child : centre->children())
            if (auto* spark = child->getComponent<engine::ui::Image>();
                spark && spark->color.a > 0.0f) {
                ++shown;
                const engine::Vec2 at =
                    soulAt + spark->getComponent<engine::ui::RectTransform>()->anchoredPosition;
                EXPECT_LT(std::abs(at.x * way.y - at.y * way.x), 60.0f);  // off the line of flight
            }
        EXPECT_GT(shown, 0);
        engine::FramePlan plan;
        engine::buildFramePlan(eng->world(), nullptr, plan);
        EXPECT_TRUE(plan.particles.empty());
    }
    frames(2);
    auto* sparks = centre->getComponent<engine::ParticleSystem>();
    EXPECT_FALSE(sparks->isPlaying());
    EXPECT_TRUE(sparks->isAlive());  // the ones already out run on
    frames(36);                      // past the second
    const Vec3 moved = centre->transform().position() - start;
    EXPECT_NEAR(moved.x, -2.496f, 1e-4f);
    EXPECT_NEAR(moved.y, 0.0f, 1e-4f);
    EXPECT_NEAR(moved.z, 4.42f, 1e-4f);
    // On the canvas that is the counter's point.
    EXPECT_NEAR(centre->transform().localPosition().x, -480.0f, 0.05f);
    EXPECT_NEAR(centre->transform().localPosition().y, 850.0f, 0.05f);
    EXPECT_NEAR(glm::distance(counter->transform().localPosition(), Vec3(-480.0f, 850.0f, 0.0f)),
                0.0f, 1e-3f);
    EXPECT_EQ(centre->getComponent<engine::MoveTween>(), nullptr);  // done and gone
    // Once the last sparkle has run out, no picture is left showing one.
    for (int i = 0; i < 600 && sparks->isAlive(); ++i)
        frames(1);
    ASSERT_FALSE(sparks->isAlive());
    frames(1);
    for (const auto& child : centre->children())
        if (auto* spark = child->getComponent<engine::ui::Image>()) {
            EXPECT_EQ(spark->color.a, 0.0f);
        }
}

TEST_F(EffectScriptsTest, ATweenEasesOutInLocalSpaceAndEndsWithItsObject) {
    load([](engine::SceneBuilder& b) {
        GameObject* parent = b.create("parent");
        parent->transform().setLocalScale(Vec3(2.0f));
        b.create("a", parent);
        b.create("b");
    });
    GameObject* a = engine::find("parent/a");
    engine::Tween::moveBy(*a, {10, 0, 0}, 1.0f, engine::TweenSpace::Local);
    frames(30);
    EXPECT_NEAR(a->transform().localPosition().x, 7.5f, 0.3f);  // ease out: 3/4 at half time
    frames(31);
    EXPECT_FLOAT_EQ(a->transform().localPosition().x, 10.0f);
    EXPECT_FLOAT_EQ(a->transform().position().x, 20.0f);

    GameObject* b = engine::find("b");
    engine::Tween::moveBy(*b, {5, 0, 0}, 1.0f);
    frames(10);
    engine::destroy(b);
    frames(2);  // nothing left to move
    EXPECT_EQ(engine::find("b"), nullptr);
}

TEST_F(EffectScriptsTest, TheSignHoldsTheButtonUntilAVideoIsReady) {
    ASSERT_FALSE(engine::SdkKnobs::set("latency", "1"));
    ASSERT_FALSE(engine::SdkKnobs::set("mediation-video", "no"));
    load([](engine::SceneBuilder& b) {
        addAdServices(b);
        GameObject* canvas = uibuild::canvas(b, "Canvas", 0);
        GameObject* video = uibuild::rect(b, canvas, "video", {0.5f, 0.5f}, {0, 0}, {400, 140});
        uibuild::image(video, "pill", {1, 1, 1, 1}, true);
        video->addComponent<engine::ui::Button>();
        addLoadingsign(b, video);
    });
    auto* button = engine::find("Canvas/video")->getComponent<engine::ui::Button>();
    GameObject* sign = engine::find("Canvas/video/Loadingsign");
    auto* image = sign->getComponent<engine::ui::Image>();
    auto* loading = sign->getComponent<Loadingsign>();

    frames(1);
    const RewardedVideoAdScene* broker = RewardedVideoAdScene::current();
    ASSERT_NE(broker, nullptr);
    EXPECT_EQ(loading->RewardedVideoAdScene.get(), broker);
    EXPECT_FALSE(broker->loadsucc);
    EXPECT_FALSE(button->interactable);
    EXPECT_EQ(image->color.a, 1.0f);
    // Spinning: 5 degrees about (0, 0, -1) a physics step.
    const float before = sign->transform().eulerAngles().z;
    eng->runFrame(0.02f);
    EXPECT_NEAR(std::fmod(before - sign->transform().eulerAngles().z + 360.0f, 360.0f), 5.0f,
                1e-3f);

    int frame = 0;
    while (!broker->loadsucc && frame++ < 300)
        eng->runFrame(0.02f);  // one physics step a frame
    ASSERT_TRUE(broker->loadsucc);
    // The step of this frame ran before the broker saw the video.
    EXPECT_FALSE(button->interactable);
    EXPECT_EQ(image->color.a, 1.0f);
    eng->runFrame(0.02f);
    EXPECT_TRUE(button->interactable);
    EXPECT_EQ(image->color.a, 0.0f);
    EXPECT_EQ(image->color.r, 1.0f);  // only the opacity changes
}

}  // namespace
