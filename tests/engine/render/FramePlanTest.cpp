// Frame planning without GL: repeated mesh + shader pairs become one instanced draw,
// transparent objects are drawn back to front, the overlay merges its commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/FramePlan.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"

using namespace engine;

namespace {

struct PlanFixture : ::testing::Test {
    Engine engine;
    Renderer* renderer = &Renderer::install(engine);
    MeshPtr cube = MeshBuilder().box(Vec3(1.0f)).build("cube");
    MeshPtr ball = MeshBuilder().sphere(0.5f).build("ball");
    MaterialPtr green = std::make_shared<Material>(Vec4(0, 1, 0, 1));

    void SetUp() override {
        GameObject* cam = engine.world().createObject("cam");
        cam->transform().setPosition({0.0f, 0.0f, -20.0f});
        cam->addComponent<Camera>();
    }
    MeshRenderer* add(MeshPtr mesh, Vec3 at, bool shadow = false) {
        GameObject* o = engine.world().createObject("thing");
        o->transform().setPosition(at);
        auto* r = o->addComponent<MeshRenderer>(mesh, green);
        r->castShadow = shadow;
        return r;
    }
    const RenderStats& render() {
        renderer->render({540.0f, 960.0f});
        return renderer->stats();
    }
};

}  // namespace

TEST_F(PlanFixture, IdenticalMeshesShareOneDrawCallWithTheirOwnColours) {
    for (int i = 0; i < 50; ++i) {
        MeshRenderer* r =
            add(cube, {static_cast<float>(i % 10) - 5.0f, static_cast<float>(i / 10), 0.0f});
        if (i % 2) r->material().color = Vec4(1, 0, 0, 1);  // own copies, same shader
    }
    EXPECT_EQ(render().drawCalls, 1);
    EXPECT_EQ(renderer->stats().instances, 50);
    EXPECT_EQ(renderer->stats().triangles, 50 * 12);
    const MeshBatch& batch = renderer->plan().passes.at(0).opaque.at(0);
    EXPECT_EQ(batch.instanceCount, 50u);
    int reds = 0;
    for (std::uint32_t i = 0; i < batch.instanceCount; ++i)
        reds += renderer->plan().instances[batch.firstInstance + i].color.r > 0.5f;
    EXPECT_EQ(reds, 25);

    // A second mesh and a second shader each add one draw.
    for (int i = 0; i < 20; ++i)
        add(ball, {static_cast<float>(i) - 10.0f, -3.0f, 0.0f});
    EXPECT_EQ(render().drawCalls, 2);
    add(cube, {0, 5, 0})->material().setShader(Shader::find("Unlit/Color"));
    EXPECT_EQ(render().drawCalls, 3);
}

TEST_F(PlanFixture, ShadowsAndParticlesAreOneDrawEachAndOffScreenObjectsAreCulled) {
    for (int i = 0; i < 10; ++i)
        add(cube, {static_cast<float>(i) - 5.0f, 0.5f, 0.0f}, true);
    add(cube, {0.0f, 0.0f, -40.0f});  // behind the camera
    auto* ps = engine.world().createObject("fx")->addComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->emit(100);
    ps->emit(0);
    const RenderStats& s = render();
    EXPECT_EQ(s.drawCalls, 3);  // cubes, shadows, particles
    EXPECT_EQ(s.shadows, 10);
    EXPECT_EQ(s.particles, 100);
    EXPECT_EQ(s.culled, 1);
    EXPECT_EQ(s.instances, 10);
}

TEST_F(PlanFixture, FadedObjectsAreDrawnBackToFrontAfterTheOpaqueOnes) {
    const Shader* fade = Shader::find("Legacy Shaders/Transparent/Diffuse");
    for (float z : {5.0f, 15.0f, 10.0f}) {
        MeshRenderer* r = add(cube, {0.0f, 0.0f, z});
        r->material().setShader(fade);
        r->material().color.a = 0.4f;
    }
    add(ball, {0.0f, 0.0f, 12.0f})->material().setShader(fade);
    render();
    const CameraPass& pass = renderer->plan().passes.at(0);
    EXPECT_TRUE(pass.opaque.empty());
    std::vector<float> zs;
    for (const MeshBatch& b : pass.transparent)
        for (std::uint32_t i = 0; i < b.instanceCount; ++i)
            zs.push_back(renderer->plan().instances[b.firstInstance + i].model[3].z);
    EXPECT_EQ(zs, (std::vector<float>{15.0f, 12.0f, 10.0f, 5.0f}));
    // The ball splits the cubes: [15] [ball] [10, 5].
    EXPECT_EQ(pass.transparent.size(), 3u);
}

// The software rasteriser skips shading what the depth test rejects, so opaque draws
// go nearest first and a ground that spans the whole view goes last, whatever order
// the objects were made in.
TEST_F(PlanFixture, OpaqueDrawsRunFrontToBackWithTheWideGroundLast) {
    MeshPtr ground = MeshBuilder().box({400.0f, 0.2f, 400.0f}).build("ground");
    MeshPtr post = MeshBuilder().box({0.3f, 3.0f, 0.3f}).build("post");  // made after it
    add(ground, {0.0f, -2.0f, 0.0f});
    add(post, {0.0f, 0.0f, 60.0f});
    for (float z : {30.0f, 5.0f, 18.0f})
        add(cube, {0.0f, 0.0f, z});
    add(ball, {2.0f, 0.0f, 2.0f});
    render();
    const FramePlan& plan = renderer->plan();
    const CameraPass& pass = plan.passes.at(0);
    ASSERT_EQ(pass.opaque.size(), 4u);
    // The cubes' batch goes by its nearest (z 5).
    EXPECT_EQ(pass.opaque[0].mesh, ball);
    EXPECT_EQ(pass.opaque[1].mesh, cube);
    EXPECT_EQ(pass.opaque[2].mesh, post);
    EXPECT_EQ(pass.opaque[3].mesh, ground);
    std::vector<float> zs;
    for (std::uint32_t i = 0; i < pass.opaque[1].instanceCount; ++i)
        zs.push_back(plan.instances[pass.opaque[1].firstInstance + i].model[3].z);
    EXPECT_EQ(zs, (std::vector<float>{5.0f, 18.0f, 30.0f}));
}

// The ground layer is painted without the depth test, so it keeps the order its
// renderers were shown in (the lower one first, wherever the camera is), and its top is
// where the rest of the pass is cut off.
TEST_F(PlanFixture, TheGroundLayerKeepsItsOwnOrderAndSetsTheCutOffHeight) {
    const Shader* groundShader = Shader::find("Toon/Ground");
    ASSERT_NE(groundShader, nullptr);
    EXPECT_TRUE(groundShader->groundLayer());
    EXPECT_FALSE(Shader::standard()->groundLayer());
    add(cube, {0.0f, 0.0f, 10.0f});
    render();
    EXPECT_EQ(renderer->plan().passes.at(0).groundTop, std::numeric_limits<float>::lowest());

    MeshPtr fields = MeshBuilder().plane({400.0f, 400.0f}).build("fields");
    MeshPtr road = MeshBuilder().plane({8.0f, 400.0f}).build("road");
    // The fields are shown first but lie farther and lower: a depth sort would swap them.
    add(fields, {0.0f, -2.2f, 60.0f})->material().setShader(groundShader);
    add(road, {0.0f, -2.0f, 20.0f})->material().setShader(groundShader);
    add(fields, {0.0f, -2.4f, 150.0f})->material().setShader(groundShader);
    const RenderStats& stats = render();
    const CameraPass& pass = renderer->plan().passes.at(0);
    ASSERT_EQ(pass.ground.size(), 3u);
    EXPECT_EQ(pass.ground[0].mesh, fields);
    EXPECT_EQ(pass.ground[1].mesh, road);
    EXPECT_EQ(pass.ground[2].mesh, fields);
    ASSERT_EQ(pass.opaque.size(), 1u);
    EXPECT_EQ(pass.opaque[0].mesh, cube);
    EXPECT_FLOAT_EQ(pass.groundTop, -2.0f);
    EXPECT_EQ(stats.drawCalls, 4);
}

// A cloud of big puffs near the camera covers the view many times over. Past the fill
// budget the big ones are thinned out, steadily from frame to frame, while small sparks
// stay whole and the cloud lets as little light through as before.
TEST_F(PlanFixture, PastTheFillBudgetBigParticlesThinOutAndTheCloudKeepsItsDensity) {
    struct RestoreSettings {
        RenderSettings saved = RenderSettings::current();
        ~RestoreSettings() { RenderSettings::current() = saved; }
    } restore;
    auto system = [&](const char* name, Vec3 at, int count, float size, float alpha) {
        GameObject* o = engine.world().createObject(name);
        o->transform().setPosition(at);
        auto* ps = o->addComponent<ParticleSystem>();
        ps->playOnAwake = false;
        ps->maxParticles = count;
        ps->startSpeed = {0.0f, 0.0f};
        ps->shapeRadius = 1.5f;
        ps->startSize = {size, size};
        ps->startColor = {0.8f, 0.75f, 0.7f, alpha};
        ps->colorOverLifetimeEnd = Vec4(1.0f);
        ps->emit(count);
        return ps;
    };
    system("dust", {0.0f, 0.0f, -8.0f}, 200, 6.0f, 0.5f);  // 12 units from the camera
    system("sparks", {1.0f, 0.0f, -10.0f}, 50, 0.05f, 0.9f);
    auto opticalDepth = [](const std::vector<BillboardInstance>& ps, bool big) {
        double sum = 0.0;
        for (const BillboardInstance& p : ps)
            if ((p.positionSize.w > 1.0f) == big) sum -= std::log(1.0 - p.color.a);
        return sum;
    };
    auto count = [](const std::vector<BillboardInstance>& ps, bool big) {
        return std::count_if(ps.begin(), ps.end(), [&](const BillboardInstance& p) {
            return (p.positionSize.w > 1.0f) == big;
        });
    };

    RenderSettings::current().particleFill = 0.0f;  // no budget: every particle
    render();
    const std::vector<BillboardInstance> all = renderer->plan().particles;
    ASSERT_EQ(all.size(), 250u);

    RenderSettings::current().particleFill = 1.0f;
    render();
    const std::vector<BillboardInstance> thinned = renderer->plan().particles;
    EXPECT_EQ(count(thinned, false), 50) << "sparks are never thinned";
    const auto big = count(thinned, true);
    EXPECT_LT(big, 120);
    EXPECT_GE(big, 200 / 4 - 5) << "at least a quarter of the big ones stay";
    EXPECT_EQ(renderer->stats().particles, static_cast<int>(thinned.size()));
    // Kept particles stand for the ones left out: the light the cloud lets through,
    // exp(-sum of -ln(1 - alpha)), stays within a tenth in optical depth.
    EXPECT_NEAR(opticalDepth(thinned, true), opticalDepth(all, true),
                0.1 * opticalDepth(all, true));
    EXPECT_DOUBLE_EQ(opticalDepth(thinned, false), opticalDepth(all, false));

    // The same particles next frame: the same ones kept, the same alphas.
    render();
    const std::vector<BillboardInstance>& again = renderer->plan().particles;
    ASSERT_EQ(again.size(), thinned.size());
    for (std::size_t i = 0; i < again.size(); ++i) {
        EXPECT_EQ(again[i].positionSize, thinned[i].positionSize);
        EXPECT_EQ(again[i].color, thinned[i].color);
    }
}

TEST_F(PlanFixture, OverlayCommandsMergeWhileTheTextureStaysTheSame) {
    ui::UiDrawList list;
    ui::UiTexture font;
    font.id = 7;
    auto quad = [&](const ui::UiTexture* tex) {
        const auto base = static_cast<std::uint32_t>(list.vertices.size());
        for (int k = 0; k < 4; ++k)
            list.vertices.push_back({{0, 0}, {0, 0}, 0xffffffffu});
        const auto first = static_cast<std::uint32_t>(list.indices.size());
        list.indices.insert(list.indices.end(),
                            {base, base + 1, base + 2, base, base + 2, base + 3});
        list.commands.push_back({tex, first, 6});
    };
    for (int i = 0; i < 300; ++i)
        quad(nullptr);  // panels
    for (int i = 0; i < 40; ++i)
        quad(&font);  // text
    quad(nullptr);    // a panel over the text
    renderer->setOverlaySource([&] { return &list; });
    const RenderStats& s = render();
    EXPECT_EQ(renderer->plan().overlayBatches.size(), 3u);
    EXPECT_EQ(s.drawCalls, 3);
    EXPECT_EQ(s.triangles, 341 * 2);
}

namespace {

// A rectangle as the UI and the ad strip draw one: corners bottom left, top left, top
// right, bottom right; triangles 0 1 2 and 0 2 3 (or `indices` to say otherwise).
void addRect(ui::UiDrawList& list, Vec2 min, Vec2 max, std::uint32_t rgba,
             const ui::UiTexture* texture = nullptr,
             std::array<std::uint32_t, 6> indices = {0, 1, 2, 0, 2, 3}) {
    const auto base = static_cast<std::uint32_t>(list.vertices.size());
    for (Vec2 p : {min, Vec2(min.x, max.y), max, Vec2(max.x, min.y)})
        list.vertices.push_back({p, {0, 0}, rgba});
    const auto first = static_cast<std::uint32_t>(list.indices.size());
    for (std::uint32_t i : indices)
        list.indices.push_back(base + i);
    list.commands.push_back({texture, first, 6});
}

}  // namespace

TEST(OverlayCover, OnlyAFullWidthOpaquePlainStripFromTheBottomHidesTheScene) {
    constexpr std::uint32_t kOpaque = 0xff808080u, kSeeThrough = 0xf0808080u;
    ui::UiTexture atlas;
    atlas.id = 3;
    struct Case {
        const char* what;
        Vec2 min, max;
        std::uint32_t rgba;
        const ui::UiTexture* texture;
        std::array<std::uint32_t, 6> indices;
        float covered;
    };
    const std::array<std::uint32_t, 6> quad{0, 1, 2, 0, 2, 3};
    const Case cases[] = {
        {"the banner", {0, 0}, {1080, 170}, kOpaque, nullptr, quad, 170.0f},
        {"wider than the screen", {-20, -5}, {1100, 120}, kOpaque, nullptr, quad, 120.0f},
        {"see-through", {0, 0}, {1080, 170}, kSeeThrough, nullptr, quad, 0.0f},
        {"textured", {0, 0}, {1080, 170}, kOpaque, &atlas, quad, 0.0f},
        {"not the full width", {24, 0}, {1080, 170}, kOpaque, nullptr, quad, 0.0f},
        {"off the bottom edge", {0, 10}, {1080, 170}, kOpaque, nullptr, quad, 0.0f},
        {"a triangle drawn twice", {0, 0}, {1080, 170}, kOpaque, nullptr, {0, 1, 2, 0, 1, 2}, 0.0f},
        {"two halves of different diagonals",
         {0, 0},
         {1080, 170},
         kOpaque,
         nullptr,
         {0, 1, 2, 0, 1, 3},
         0.0f},
    };
    for (const Case& c : cases) {
        ui::UiDrawList list;
        addRect(list, c.min, c.max, c.rgba, c.texture, c.indices);
        EXPECT_FLOAT_EQ(opaqueBottomStrip(list), c.covered) << c.what;
    }
    // Several: the tallest counts, whatever lies over it.
    ui::UiDrawList list;
    addRect(list, {0, 0}, {1080, 90}, kOpaque);
    addRect(list, {0, 0}, {1080, 170}, kOpaque);
    addRect(list, {24, 40}, {124, 130}, kOpaque, &atlas);
    EXPECT_FLOAT_EQ(opaqueBottomStrip(list), 170.0f);
}

TEST_F(PlanFixture, OpaquePlainRectanglesBecomeFillsInTheirPlaceInTheOrder) {
    ui::UiTexture atlas;
    atlas.id = 3;
    ui::UiDrawList list;
    addRect(list, {10, 10}, {60, 60}, 0xff102030u, &atlas);  // a picture under the strip
    addRect(list, {0, 0}, {1080, 170}, 0xffe6ededu);         // the strip: a fill
    addRect(list, {24, 40}, {124, 130}, 0xf02ec7ffu);        // see-through: drawn
    addRect(list, {30, 50}, {40, 60}, 0xff2ec7ffu);          // opaque over it: a fill
    addRect(list, {200, 0}, {260, 30}, 0xff000000u, nullptr, {0, 1, 2, 0, 1, 3});  // not a rect
    // One command of plain colour after the picture, as the UI merges them.
    list.commands.resize(2);
    list.commands[1] = {nullptr, 6, 24};
    // Another quad whose corners differ in colour: not one colour to fill with.
    addRect(list, {300, 0}, {360, 30}, 0xff000000u);
    list.vertices.back().rgba = 0xff0000ffu;
    renderer->setOverlaySource([&] { return &list; });
    render();
    const auto& batches = renderer->plan().overlayBatches;
    struct Want {
        bool fill;
        std::uint32_t first, count;
    } want[] = {{false, 0, 6}, {true, 6, 6}, {false, 12, 6}, {true, 18, 6}, {false, 24, 12}};
    ASSERT_EQ(batches.size(), std::size(want));
    for (std::size_t i = 0; i < batches.size(); ++i) {
        EXPECT_EQ(batches[i].fill, want[i].fill) << i;
        EXPECT_EQ(batches[i].firstIndex, want[i].first) << i;
        EXPECT_EQ(batches[i].indexCount, want[i].count) << i;
    }
    EXPECT_EQ(batches[1].fillMin, Vec2(0, 0));
    EXPECT_EQ(batches[1].fillMax, Vec2(1080, 170));
    EXPECT_EQ(batches[1].fillRgba, 0xffe6ededu);
    EXPECT_EQ(batches[3].fillRgba, 0xff2ec7ffu);
}

TEST(Renderer, HeadlessEnginesWithoutARendererStillRunRenderComponents) {
    Engine engine;
    EXPECT_EQ(Renderer::get(), nullptr);
    auto* ps = engine.world().createObject("fx")->addComponent<ParticleSystem>();
    ps->looping = true;
    for (int i = 0; i < 12; ++i)
        engine.runFrame(1.0f / 60.0f);  // 10 a second by default
    EXPECT_GT(ps->particleCount(), 0u);
}

TEST(FogPlane, FogFollowsTheDepthAlongTheViewNotTheSidewaysOffset) {
    const Vec3 eye(5.0f, 20.0f, -10.0f);
    const Vec3 forward = glm::normalize(Vec3(0.0f, 0.0f, 10.0f) - eye);
    const Vec3 side = glm::normalize(glm::cross(forward, Vec3(0.0f, 1.0f, 0.0f)));
    const Mat4 view = glm::lookAt(eye, eye + forward, Vec3(0.0f, 1.0f, 0.0f));
    const Vec4 plane = fogPlane(view, 40.0f, 120.0f);
    const auto fogAt = [&](Vec3 p) { return glm::dot(Vec3(plane), p) + plane.w; };
    EXPECT_NEAR(fogAt(eye + forward * 40.0f), 0.0f, 1e-4f);
    EXPECT_NEAR(fogAt(eye + forward * 120.0f), 1.0f, 1e-4f);
    EXPECT_NEAR(fogAt(eye + forward * 80.0f + side * 30.0f), 0.5f, 1e-4f);
    EXPECT_LT(fogAt(eye), 0.0f);  // clear all the way to the camera
    // A fog that ends where it starts does not divide by zero.
    const Vec4 sharp = fogPlane(view, 50.0f, 50.0f);
    EXPECT_TRUE(std::isfinite(sharp.w));
}
