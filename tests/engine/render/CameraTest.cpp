// Cameras convert world points to reference-screen pixels headless, honouring the
// viewport rectangle that camera shake moves.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Letterbox.h"

using namespace engine;

namespace {

struct CameraFixture : ::testing::Test {
    Engine engine;
    Camera* camera = nullptr;

    void SetUp() override {
        GameObject* o = engine.world().createObject("cam");
        o->setTag("MainCamera");
        camera = o->addComponent<Camera>();
    }
};

}  // namespace

TEST_F(CameraFixture, PointAheadLandsInTheMiddleOfTheViewport) {
    struct Case {
        Vec4 rect;
        Vec2 centre;  // expected reference pixels
    } cases[] = {
        {{0.0f, 0.0f, 1.0f, 1.0f}, {540.0f, 960.0f}},
        {{0.1f, 0.0f, 1.0f, 1.0f}, {648.0f, 960.0f}},  // shaken right by 10 %
        {{-0.05f, 0.02f, 1.0f, 1.0f}, {486.0f, 998.4f}},
        {{0.5f, 0.5f, 0.5f, 0.5f}, {810.0f, 1440.0f}},  // top-right quarter
    };
    for (const Case& c : cases) {
        camera->rect = c.rect;
        const Vec3 p = camera->worldToScreenPoint({0.0f, 0.0f, 10.0f});
        EXPECT_NEAR(p.x, c.centre.x, 0.01f);
        EXPECT_NEAR(p.y, c.centre.y, 0.01f);
        EXPECT_NEAR(p.z, 10.0f, 1e-4f);
    }
}

TEST_F(CameraFixture, AxesAndDistanceFollowTheCameraPose) {
    camera->transform().setPosition({0.0f, 5.0f, -10.0f});
    camera->transform().setEulerAngles({0.0f, 90.0f, 0.0f});  // now looking along +x
    // A point ahead and to the camera's right (world -z) shows right of centre.
    const Vec3 ahead = camera->worldToScreenPoint({20.0f, 5.0f, -10.0f});
    EXPECT_NEAR(ahead.x, 540.0f, 0.01f);
    EXPECT_NEAR(ahead.z, 20.0f, 1e-3f);
    EXPECT_GT(camera->worldToScreenPoint({20.0f, 5.0f, -12.0f}).x, 540.0f);
    EXPECT_GT(camera->worldToScreenPoint({20.0f, 7.0f, -10.0f}).y, 960.0f);
    // Behind the camera: negative distance.
    EXPECT_LT(camera->worldToScreenPoint({-3.0f, 5.0f, -10.0f}).z, 0.0f);
}

TEST_F(CameraFixture, VerticalFieldOfViewReachesTheViewportEdge) {
    camera->fieldOfView = 90.0f;
    // tan(45°) = 1: a point as high as it is far sits on the top edge.
    EXPECT_NEAR(camera->worldToScreenPoint({0.0f, 10.0f, 10.0f}).y, 1920.0f, 0.05f);
    camera->rect = {0.0f, 0.0f, 1.0f, 0.5f};
    EXPECT_NEAR(camera->worldToScreenPoint({0.0f, 10.0f, 10.0f}).y, 960.0f, 0.05f);
}

TEST_F(CameraFixture, ScreenRayGoesBackThroughTheSamePoint) {
    camera->transform().setPosition({3.0f, 8.0f, -6.0f});
    camera->transform().setEulerAngles({35.0f, 20.0f, 0.0f});
    camera->rect = {0.05f, -0.03f, 1.0f, 1.0f};
    const Vec3 world(4.0f, 0.0f, 12.0f);
    const Vec3 screen = camera->worldToScreenPoint(world);
    const Ray ray = camera->screenPointToRay(Vec2(screen));
    const Vec3 onRay = ray.origin + ray.direction * glm::dot(world - ray.origin, ray.direction);
    EXPECT_NEAR(glm::length(onRay - world), 0.0f, 1e-3f);
}

// The conversions keep their matrices from one call to the next; every change of the
// camera's pose (its own or a parent's), its lens or its viewport must show at once,
// with exactly the numbers worked out from scratch.
TEST_F(CameraFixture, ConversionsFollowEveryChangeOfPoseLensAndViewport) {
    GameObject* rig = engine.world().createObject("rig");
    camera->gameObject().setParent(rig, false);
    camera->transform().setLocalPosition({0.0f, 6.0f, -9.0f});
    camera->transform().setLocalEulerAngles({30.0f, 0.0f, 0.0f});
    const Vec3 world(2.0f, 0.5f, 7.0f);
    auto fromScratch = [&] {
        const Vec4 clip = camera->projectionMatrix() * camera->viewMatrix() * Vec4(world, 1.0f);
        const Vec4 r = camera->pixelRect();
        const Vec2 ndc = Vec2(clip) / clip.w;
        return Vec3(
            r.x + (ndc.x * 0.5f + 0.5f) * r.z, r.y + (ndc.y * 0.5f + 0.5f) * r.w,
            glm::dot(world - camera->transform().position(), camera->transform().forward()));
    };
    const std::function<void()> changes[] = {
        [] {},
        [&] {
            rig->transform().setPosition({5.0f, 0.0f, 1.0f});
        },
        [&] {
            rig->transform().setEulerAngles({0.0f, 40.0f, 0.0f});
        },
        [&] {
            camera->transform().translate({0.0f, 0.0f, 1.5f});
        },
        [&] { camera->fieldOfView = 45.0f; },
        [&] { camera->nearClipPlane = 1.0f; },
        [&] { camera->farClipPlane = 80.0f; },
        [&] {
            camera->rect = {0.04f, -0.02f, 1.0f, 1.0f};
        },  // a shake
        [&] { camera->gameObject().setParent(nullptr, true); },
    };
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        changes[i]();
        const Vec3 expected = fromScratch();
        EXPECT_EQ(camera->worldToScreenPoint(world), expected) << "after change " << i;
        EXPECT_EQ(camera->worldToScreenPoint(world), expected) << "asked again, change " << i;
        const Ray ray = camera->screenPointToRay(Vec2(expected));
        const Vec3 onRay = ray.origin + ray.direction * glm::dot(world - ray.origin, ray.direction);
        EXPECT_NEAR(glm::length(onRay - world), 0.0f, 1e-3f) << "after change " << i;
    }
}

TEST_F(CameraFixture, MainPrefersTheTaggedCamera) {
    GameObject* other = engine.world().createObject("first-untagged");
    Camera* untagged = other->addComponent<Camera>();
    EXPECT_EQ(Camera::main(), camera);
    camera->setEnabled(false);
    EXPECT_EQ(Camera::main(), untagged);
    other->setActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST(Letterbox, WindowPointsMapOntoTheReferenceScreen) {
    // A square window: the portrait screen is centred with bars left and right.
    const Letterbox box = Letterbox::fit({1000.0f, 1000.0f});
    EXPECT_NEAR(box.width, 562.5f, 1e-3f);
    EXPECT_NEAR(box.x, 218.75f, 1e-3f);
    EXPECT_NEAR(box.y, 0.0f, 1e-3f);
    const Vec2 topLeft = box.toReference({218.75f, 0.0f}, 1000.0f);
    EXPECT_NEAR(topLeft.x, 0.0f, 1e-3f);
    EXPECT_NEAR(topLeft.y, 1920.0f, 1e-3f);
    const Vec2 centre = box.toReference({500.0f, 500.0f}, 1000.0f);
    EXPECT_NEAR(centre.x, 540.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 960.0f, 1e-3f);
    EXPECT_LT(box.toReference({10.0f, 500.0f}, 1000.0f).x, 0.0f);  // in the left bar
    // The default window is exactly half the reference screen.
    const Letterbox half = Letterbox::fit({540.0f, 960.0f});
    EXPECT_EQ(half.x, 0.0f);
    EXPECT_EQ(half.scale(), 0.5f);
}
