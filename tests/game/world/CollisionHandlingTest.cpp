// The see-through buildings: every frame the buildings on the line from the player's
// car to the camera are faded on their own material copies, and given back the toon
// look once the line is clear.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/DebugDraw.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/FramePlan.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "game/world/CollisionHandling.h"
#include "tests/support/Frames.h"

namespace {

using engine::GameObject;
using engine::MeshRenderer;
using engine::Vec3;
using engine::Vec4;

constexpr const char* kFaded = "Legacy Shaders/Transparent/Diffuse";
const Vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};

// The car at the origin, the camera 10 up and 20 back along -z. On that line: a
// zombie at z -5, building "near" (z -8, its one window child lacks a renderer between
// two that have one) and building "far" (z -12, two colliders on the line, one window
// child). "side" is a building of the same mesh and material off the line.
class CollisionHandlingTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng = std::make_unique<engine::Engine>();
        engine::Physics::install(*eng);
        engine::SceneRegistry::registerScene("fade_fixture",
                                             [this](engine::SceneBuilder& b) { build(b); });
        ASSERT_TRUE(eng->loadSceneNow("fade_fixture"));
        fading = engine::find("cam")->getComponent<CollisionHandling>();
    }

    void build(engine::SceneBuilder& b) {
        GameObject* car = b.create("player");
        car->setTag("Player");
        car->addComponent<engine::BoxCollider>()->size = {2, 2, 4};

        GameObject* cam = b.create("cam");
        cam->transform().setPosition({0, 10, -20});
        cam->transform().lookAt({0, 0, 0});
        cam->addComponent<engine::Camera>()->fieldOfView = 120.0f;
        auto* ch = cam->addComponent<CollisionHandling>();
        ch->player_Transform = car;
        ch->toonShader = engine::Shader::find("Toon");

        GameObject* zombie = b.create("zombie");
        zombie->setTag("zombie");
        zombie->transform().setPosition({0, 0, -5});
        auto* trigger = zombie->addComponent<engine::BoxCollider>();
        trigger->isTrigger = true;
        trigger->size = {1, 8, 1};
        zombie->addComponent<MeshRenderer>(window, shared);

        GameObject* nearB = building(b, "near", {0, 0, -8});
        part(b, nearB, "window0", true);
        part(b, nearB, "sign", false);
        part(b, nearB, "window1", true);

        GameObject* farB = building(b, "far", {0, 0, -12});
        auto* roof =
            farB->addComponent<engine::BoxCollider>();  // the line climbs to y 6.5 at z -13
        roof->size = {6, 2, 1};
        roof->center = {0, 6.5f, -1};
        part(b, farB, "window", true);

        building(b, "side", {7, 0, -12});
    }
    GameObject* building(engine::SceneBuilder& b, const char* name, Vec3 at) {
        GameObject* o = b.create(name);
        o->setTag("build");
        o->transform().setPosition(at);
        auto* walls = o->addComponent<engine::BoxCollider>();
        walls->size = {6, 8, 1};
        walls->center = {0, 4, 0};
        o->addComponent<engine::Rigidbody>()->isKinematic = true;
        o->addComponent<MeshRenderer>(box, shared);
        return o;
    }
    void part(engine::SceneBuilder& b, GameObject* parent, const char* name, bool drawn) {
        GameObject* o = b.create(name, parent);
        if (drawn) o->addComponent<MeshRenderer>(window, shared);
    }

    void frames(int n) { testsupport::frames(*eng, n); }
    static MeshRenderer* renderer(const char* path) {
        return engine::find(path, true)->getComponent<MeshRenderer>();
    }
    static void expectLook(const char* path, const char* shader, float alpha) {
        SCOPED_TRACE(path);
        const engine::Material& m = renderer(path)->drawnMaterial();
        EXPECT_EQ(m.shader().name(), shader);
        EXPECT_EQ(m.color, Vec4(kRed.r, kRed.g, kRed.b, alpha));
    }
    std::vector<std::string> listed(const std::vector<engine::Handle<GameObject>>& list) const {
        std::vector<std::string> names;
        for (const auto& h : list)
            names.push_back(h.get() ? h->name() : "none");
        return names;
    }
    void clearTheLine() { engine::find("player")->transform().setPosition({-40, 0, 0}); }

    engine::MeshPtr box = engine::MeshBuilder().box(Vec3(1.0f)).build("building box");
    engine::MeshPtr window = engine::MeshBuilder().box(Vec3(0.5f)).build("window");
    engine::MaterialPtr shared = std::make_shared<engine::Material>(kRed, "Toon");
    std::unique_ptr<engine::Engine> eng;
    CollisionHandling* fading = nullptr;
};

TEST_F(CollisionHandlingTest, BuildingsOnTheLineFadeOnTheirOwnCopiesAndComeBackWhenItClears) {
    frames(1);
    // Ray order, nearest first; "far" once per collider; the zombie never.
    EXPECT_EQ(listed(fading->collideredObjects), (std::vector<std::string>{"near", "far", "far"}));
    expectLook("far", kFaded, 0.1f);
    expectLook("far/window", kFaded, 0.1f);
    // Same material, off the line: untouched, not even copied.
    expectLook("side", "Toon", 1.0f);
    EXPECT_FALSE(renderer("side")->hasOwnMaterial());
    EXPECT_FALSE(renderer("zombie")->hasOwnMaterial());
    EXPECT_EQ(shared->color, kRed);

    // Still blocking: restored and faded again within the frame, so still faded.
    frames(1);
    expectLook("far", kFaded, 0.1f);
    EXPECT_EQ(listed(fading->bufferOfCollideredObjects),
              (std::vector<std::string>{"near", "far", "far"}));

    clearTheLine();
    frames(1);
    EXPECT_TRUE(fading->collideredObjects.empty());
    expectLook("far", "Toon", 1.0f);
    expectLook("far/window", "Toon", 1.0f);
    frames(1);
    EXPECT_TRUE(fading->bufferOfCollideredObjects.empty());
    expectLook("far", "Toon", 1.0f);
}

// The debug view (F2) shows the ray: the line from the car to the camera, a cross
// where it entered each building, in the ray colour, and nothing before it is cast.
TEST_F(CollisionHandlingTest, TheDebugViewShowsTheRayAndWhereItCrossedBuildings) {
    engine::DebugLines lines;
    eng->world().debugDraw(lines);
    EXPECT_TRUE(lines.inColour(engine::DebugDraw::kRay).empty());

    frames(1);
    eng->world().debugDraw(lines);
    const auto ray = lines.inColour(engine::DebugDraw::kRay);
    ASSERT_EQ(ray.size(), 1u + 3u * 3u);  // the line, then three segments a cross
    EXPECT_EQ(ray[0].from, Vec3(0, 0, 0));
    EXPECT_EQ(ray[0].to, Vec3(0, 10, -20));
    // Each cross is centred on the line, beyond the car and short of the camera.
    for (std::size_t i = 1; i < ray.size(); i += 3) {
        const Vec3 at = (ray[i].from + ray[i].to) * 0.5f;
        EXPECT_NEAR(at.y, -at.z * 0.5f, 1e-3f);
        EXPECT_LT(at.z, -5.0f);
        EXPECT_GT(at.z, -20.0f);
    }

    clearTheLine();
    frames(1);
    lines.clear();
    eng->world().debugDraw(lines);
    EXPECT_EQ(lines.inColour(engine::DebugDraw::kRay).size(), 1u);  // the line alone
}

TEST_F(CollisionHandlingTest, NothingIsFadedBeforeTheFirstFrameOrWithNothingOnTheLine) {
    clearTheLine();
    for (const char* path : {"near", "far", "side"})
        EXPECT_FALSE(renderer(path)->hasOwnMaterial()) << path;
    frames(3);
    EXPECT_TRUE(fading->collideredObjects.empty());
    for (const char* path : {"near", "far", "side", "far/window"})
        expectLook(path, "Toon", 1.0f);
}

TEST_F(CollisionHandlingTest, APartWithoutRendererStopsOnlyItsOwnBuildingInBothPasses) {
    engine::Log::takeCaptured();
    frames(1);
    // "near": the first window faded, then the part without a renderer ends it.
    expectLook("near/window0", kFaded, 0.1f);
    EXPECT_FALSE(renderer("near/window1")->hasOwnMaterial());
    EXPECT_FALSE(renderer("near")->hasOwnMaterial());
    // The next building is faded all the same.
    expectLook("far", kFaded, 0.1f);
    const auto lines = engine::Log::takeCaptured();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.front().find("cannot fade 'near'"), std::string::npos) << lines.front();

    // The restore pass stops at the same part: what lies after it keeps its look.
    ASSERT_TRUE(fading->SetMaterialsColor(renderer("near"), true));
    clearTheLine();
    frames(1);
    expectLook("near/window0", "Toon", 1.0f);
    expectLook("near", kFaded, 0.1f);
    expectLook("far", "Toon", 1.0f);
    bool logged = false;
    for (const auto& l : engine::Log::takeCaptured())
        logged |= l.find("cannot restore 'near'") != std::string::npos;
    EXPECT_TRUE(logged);
    EXPECT_FALSE(fading->SetMaterialsColor(nullptr, true));
}

TEST_F(CollisionHandlingTest, UnfadedBuildingsStayInOneInstancedDraw) {
    auto buildingDraws = [this] {
        engine::FramePlan plan;
        engine::buildFramePlan(eng->world(), nullptr, plan);
        std::pair<std::vector<std::uint32_t>, std::vector<std::uint32_t>>
            out;  // opaque, transparent
        for (const auto& pass : plan.passes) {
            for (const auto& batch : pass.opaque)
                if (batch.mesh == box) out.first.push_back(batch.instanceCount);
            for (const auto& batch : pass.transparent)
                if (batch.mesh == box) out.second.push_back(batch.instanceCount);
        }
        return out;
    };
    using Counts = std::vector<std::uint32_t>;
    EXPECT_EQ(buildingDraws(), std::make_pair(Counts{3}, Counts{}));
    frames(1);
    // "near" is only partly faded (its own renderer comes after the failing part).
    EXPECT_EQ(buildingDraws(), std::make_pair(Counts{2}, Counts{1}));
    clearTheLine();
    frames(1);
    EXPECT_EQ(buildingDraws(), std::make_pair(Counts{3}, Counts{}));
}

}  // namespace
