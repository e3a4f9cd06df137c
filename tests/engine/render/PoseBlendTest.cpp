// Drawing between two steps: what moved is drawn part of the way from where it was at
// the step before to where it is, turned part of the way too; the camera likewise;
// what jumped is drawn where it is; and the game's own transforms never change.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"

using namespace engine;

namespace {

struct BlendFixture : ::testing::Test {
    Engine engine;
    Renderer* renderer = &Renderer::install(engine);
    GameObject* cam = nullptr;
    GameObject* car = nullptr;

    void SetUp() override {
        cam = engine.world().createObject("cam");
        cam->transform().setPosition({0.0f, 0.0f, -20.0f});
        cam->addComponent<Camera>();
        car = engine.world().createObject("car");
        car->addComponent<MeshRenderer>(MeshBuilder().box(Vec3(1.0f)).build("cube"),
                                        std::make_shared<Material>(Vec4(1.0f)));
    }
    // The car's drawn model matrix and the camera's drawn view at `blend`.
    std::pair<Mat4, Mat4> drawn(float blend) {
        renderer->setBlend(blend);
        renderer->render({540.0f, 960.0f});
        const FramePlan& plan = renderer->plan();
        return {plan.instances.at(0).model, plan.passes.at(0).view};
    }
};

void expectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

}  // namespace

TEST_F(BlendFixture, WhatMovedIsDrawnPartOfTheWayAndTheGameKeepsItsPose) {
    car->transform().setPosition({0.0f, 0.0f, 0.0f});
    renderer->keepPoses();
    car->transform().setPosition({2.0f, 0.0f, 0.0f});
    car->transform().setRotation(glm::angleAxis(glm::radians(90.0f), kVecUp));
    cam->transform().setPosition({0.0f, 0.0f, -18.0f});

    struct Case {
        float blend;
        float x;     // drawn car position
        float turn;  // drawn car heading, degrees
        float camZ;  // drawn camera position
    };
    for (const Case c : {Case{0.0f, 0.0f, 0.0f, -20.0f}, Case{0.25f, 0.5f, 22.5f, -19.5f},
                         Case{1.0f, 2.0f, 90.0f, -18.0f}}) {
        SCOPED_TRACE(c.blend);
        const auto [model, view] = drawn(c.blend);
        expectNear(Vec3(model[3]), {c.x, 0.0f, 0.0f});
        const Vec3 forward = glm::normalize(Vec3(model * Vec4(kVecForward, 0.0f)));
        EXPECT_NEAR(glm::degrees(std::atan2(forward.x, forward.z)), c.turn, 1e-3f);
        expectNear(Vec3(glm::inverse(view)[3]), {0.0f, 0.0f, c.camZ});
    }
    expectNear(car->transform().position(), {2.0f, 0.0f, 0.0f});
    expectNear(cam->transform().position(), {0.0f, 0.0f, -18.0f});
}

TEST_F(BlendFixture, WhatJumpedOrWasNotKeptIsDrawnWhereItIs) {
    renderer->keepPoses();
    car->transform().setPosition({PoseHistory::kJumpDistance + 1.0f, 0.0f, 0.0f});
    GameObject* late = engine.world().createObject("late");
    late->transform().setPosition({0.0f, 3.0f, 0.0f});
    late->addComponent<MeshRenderer>(MeshBuilder().sphere(0.5f).build("ball"),
                                     std::make_shared<Material>(Vec4(1.0f)));
    renderer->setBlend(0.0f);
    renderer->render({540.0f, 960.0f});
    std::vector<Vec3> at;
    for (const MeshInstance& m : renderer->plan().instances)
        at.emplace_back(m.model[3]);
    ASSERT_EQ(at.size(), 2u);
    const bool jumped = at[0].x == PoseHistory::kJumpDistance + 1.0f ||
                        at[1].x == PoseHistory::kJumpDistance + 1.0f;
    const bool lateThere = at[0].y == 3.0f || at[1].y == 3.0f;
    EXPECT_TRUE(jumped);
    EXPECT_TRUE(lateThere);
}
