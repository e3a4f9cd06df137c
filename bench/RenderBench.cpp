// Frame cost of a match-sized scene: 200 instanced zombies, 40 buildings, about 500
// live particles and a full-screen UI overlay of a few hundred quads.
//
//   headless (planning only):  build/release/bench/bench_render --benchmark_filter=Headless
//   windowed (software GL):    xvfb-run -a -s "-screen 0 1080x1920x24"
//   build/release/bench/bench_render
//
// The windowed case is skipped when no display can be opened.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/GameWindow.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/Renderer.h"

using namespace engine;

namespace {

struct MatchScene {
    ui::UiDrawList overlay;
    ui::UiTexture font;

    void build(Engine& engine) {
        World& w = engine.world();
        GameObject* cam = w.createObject("Main Camera");
        cam->setTag("MainCamera");
        // High enough to see the whole arena: the worst case for drawing.
        cam->transform().setPosition({0.0f, 120.0f, -80.0f});
        cam->transform().lookAt({0.0f, 0.0f, 0.0f});
        cam->addComponent<Camera>();
        w.createObject("sun")->addComponent<Light>()->transform().setEulerAngles(
            {50.0f, -30.0f, 0.0f});

        auto ground = MeshBuilder()
                          .setColor({0.5f, 0.75f, 0.42f, 1.0f})
                          .plane({200.0f, 200.0f})
                          .build("ground");
        w.createObject("ground")->addComponent<MeshRenderer>(ground, std::make_shared<Material>());

        // Zombies: a body, a head and arms merged into one mesh, tinted per instance.
        MeshBuilder zb;
        zb.setColor({0.45f, 0.7f, 0.4f, 1.0f}).box({0.8f, 1.0f, 0.5f}, {0.0f, 1.0f, 0.0f});
        zb.setColor({0.6f, 0.85f, 0.5f, 1.0f}).box({0.5f, 0.5f, 0.5f}, {0.0f, 1.8f, 0.0f});
        zb.setColor({0.3f, 0.3f, 0.5f, 1.0f}).box({0.7f, 0.5f, 0.45f}, {0.0f, 0.25f, 0.0f});
        auto zombie = zb.build("zombie");
        auto zombieMat = std::make_shared<Material>();
        for (int i = 0; i < 200; ++i) {
            GameObject* z = w.createObject("zombie");
            const float a = static_cast<float>(i) * 2.39996f,
                        r = 4.0f + std::sqrt(static_cast<float>(i)) * 2.6f;
            z->transform().setPosition({std::cos(a) * r, 0.0f, std::sin(a) * r});
            auto* mr = z->addComponent<MeshRenderer>(zombie, zombieMat);
            mr->castShadow = true;
            if (i % 3 == 0) mr->material().color = {1.0f, 0.8f, 0.8f, 1.0f};
        }
        // Buildings: four kinds, forty of them round the arena; a few faded.
        std::shared_ptr<Mesh> kinds[4];
        for (int k = 0; k < 4; ++k) {
            MeshBuilder b;
            const float h = 6.0f + 3.0f * static_cast<float>(k);
            b.setColor({0.85f - 0.1f * static_cast<float>(k), 0.6f,
                        0.45f + 0.1f * static_cast<float>(k), 1.0f})
                .box({5.0f, h, 5.0f}, {0.0f, h * 0.5f, 0.0f});
            b.setColor({0.3f, 0.3f, 0.35f, 1.0f}).box({5.4f, 0.5f, 5.4f}, {0.0f, h + 0.25f, 0.0f});
            kinds[k] = b.build("building");
        }
        auto buildingMat = std::make_shared<Material>();
        for (int i = 0; i < 40; ++i) {
            GameObject* b = w.createObject("building");
            const float a = static_cast<float>(i) / 40.0f * 6.2832f;
            b->transform().setPosition({std::cos(a) * 45.0f, 0.0f, std::sin(a) * 45.0f});
            auto* mr = b->addComponent<MeshRenderer>(kinds[i % 4], buildingMat);
            if (i % 10 == 0) {
                mr->material().setShader("Legacy Shaders/Transparent/Diffuse");
                mr->material().color.a = 0.35f;
            }
        }
        // Explosions: five looping systems holding about 100 particles each.
        for (int i = 0; i < 5; ++i) {
            GameObject* fx = w.createObject("baozha");
            fx->setActive(false);
            fx->transform().setPosition({static_cast<float>(i) * 6.0f - 12.0f, 1.0f, 6.0f});
            auto* ps = fx->addComponent<ParticleSystem>();
            ps->looping = true;
            ps->rateOverTime = 100.0f;
            ps->startLifetime = {1.0f, 1.0f};
            ps->startSpeed = {1.0f, 3.0f};
            ps->startColor = {1.0f, 0.6f, 0.15f, 1.0f};
            ps->gravityModifier = -0.2f;
            fx->setActive(true);
        }
        // The UI: 300 panels and a font texture with 100 glyph quads.
        font.id = 1;
        font.version = 1;
        font.width = font.height = 64;
        font.pixels.assign(64 * 64 * 4, 255);
        auto quad = [&](Vec2 min, Vec2 max, std::uint32_t rgba, const ui::UiTexture* tex) {
            const auto base = static_cast<std::uint32_t>(overlay.vertices.size());
            overlay.vertices.push_back({{min.x, min.y}, {0, 1}, rgba});
            overlay.vertices.push_back({{max.x, min.y}, {1, 1}, rgba});
            overlay.vertices.push_back({{max.x, max.y}, {1, 0}, rgba});
            overlay.vertices.push_back({{min.x, max.y}, {0, 0}, rgba});
            const auto first = static_cast<std::uint32_t>(overlay.indices.size());
            overlay.indices.insert(overlay.indices.end(),
                                   {base, base + 1, base + 2, base, base + 2, base + 3});
            overlay.commands.push_back({tex, first, 6});
        };
        quad({0, 0}, {1080, 1920}, ui::packColor({0, 0, 0, 0.05f}), nullptr);  // full-screen tint
        for (int i = 0; i < 300; ++i) {
            const float x = static_cast<float>(i % 15) * 72.0f,
                        y = static_cast<float>(i / 15) * 20.0f + 1500.0f;
            quad({x, y}, {x + 64, y + 16}, ui::packColor({0.2f, 0.3f, 0.8f, 0.3f}), nullptr);
        }
        for (int i = 0; i < 100; ++i) {
            const float x = 100.0f + static_cast<float>(i) * 8.0f;
            quad({x, 1800}, {x + 8, 1830}, 0xffffffffu, &font);
        }
    }
};

void setCounters(benchmark::State& state, const Renderer& r) {
    state.counters["drawCalls"] = r.stats().drawCalls;
    state.counters["triangles"] = static_cast<double>(r.stats().triangles);
    state.counters["particles"] = r.stats().particles;
    state.counters["instances"] = r.stats().instances;
}

// The match scene with a renderer and no window: what the headless benchmarks draw.
struct HeadlessMatch {
    Engine engine;
    Renderer* renderer;
    MatchScene scene;
    HeadlessMatch() {
        Input::install(engine);
        renderer = &Renderer::install(engine);
        scene.build(engine);
        renderer->setOverlaySource([this] { return &scene.overlay; });
    }
};

void BM_HeadlessMatchFrame(benchmark::State& state) {
    HeadlessMatch match;
    Engine& engine = match.engine;
    Renderer* renderer = match.renderer;
    for (int i = 0; i < 120; ++i)
        engine.runFrame(1.0f / 60.0f);  // particles reach their steady count
    for (auto _ : state) {
        engine.runFrame(1.0f / 60.0f);
        renderer->render({540.0f, 960.0f});
        benchmark::DoNotOptimize(renderer->stats().drawCalls);
    }
    setCounters(state, *renderer);
}
BENCHMARK(BM_HeadlessMatchFrame)->Unit(benchmark::kMicrosecond);

// A city block's worth of flat-shaded boxes into one mesh, as the city's ground and
// buildings are made while a scene loads: the time of build() (the compact store's
// set-up) and the bytes the mesh keeps a vertex ("whole" is a MeshVertex and a 32-bit
// index of each of its triangles' corners, as given).
void BM_MeshStore(benchmark::State& state) {
    MeshBuilder b;
    std::size_t bytes = 0, vertices = 0, indices = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 400; ++i) {
            b.setTransform(glm::translate(Mat4(1.0f), Vec3(i % 20 * 3.0f, 0.0f, i / 20 * 3.0f)));
            b.setColor(Vec4(0.2f + 0.1f * static_cast<float>(i % 4), 0.5f, 0.5f, 1.0f));
            b.box(Vec3(1.0f + 0.1f * static_cast<float>(i % 7), 2.0f, 1.0f));
        }
        state.ResumeTiming();
        auto mesh = b.build("block");
        benchmark::DoNotOptimize(mesh.get());
        bytes = mesh->storedBytes();
        vertices = mesh->vertexCount();
        indices = mesh->indices().size();
    }
    state.counters["vertices"] = static_cast<double>(vertices);
    state.counters["bytes_per_vertex"] = static_cast<double>(bytes) / static_cast<double>(vertices);
    state.counters["whole_bytes_per_vertex"] =
        static_cast<double>(vertices * sizeof(MeshVertex) + indices * sizeof(std::uint32_t)) /
        static_cast<double>(vertices);
}
BENCHMARK(BM_MeshStore)->Unit(benchmark::kMicrosecond);

// What drawing between steps costs the planning: everything drawn and the camera move
// each step; arg 1 keeps their poses at the step's start and plans half way between (as
// the window does), arg 0 plans them where they are.
void BM_FramePlanBetweenSteps(benchmark::State& state) {
    HeadlessMatch match;
    Engine& engine = match.engine;
    Renderer* renderer = match.renderer;
    std::vector<Transform*> moving;
    for (MeshRenderer* r : renderLists(&engine.world()).meshRenderers)
        moving.push_back(&r->transform());
    moving.push_back(&engine::find("Main Camera")->transform());
    const bool blend = state.range(0) != 0;
    renderer->setBlend(blend ? 0.5f : 1.0f);
    for (auto _ : state) {
        if (blend) renderer->keepPoses();
        for (Transform* t : moving)
            t->translate({0.01f, 0.0f, 0.0f}, Space::World);
        renderer->render({540.0f, 960.0f});
        benchmark::DoNotOptimize(renderer->stats().drawCalls);
    }
    setCounters(state, *renderer);
}
BENCHMARK(BM_FramePlanBetweenSteps)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_WindowedMatchFrame(benchmark::State& state) {
    Engine engine;
    Input::install(engine);
    GameWindow::Options options;
    options.vsync = false;  // measure the work, not the display's refresh
    options.fpsCap = 0;
    std::string error;
    auto window = GameWindow::open(engine, options, error);
    if (!window) {
        state.SkipWithError(("no display: " + error).c_str());
        for (auto _ : state) {
        }
        return;
    }
    MatchScene scene;
    scene.build(engine);
    window->renderer().setOverlaySource([&] { return &scene.overlay; });
    for (int i = 0; i < 120; ++i)
        window->step(1.0f / 60.0f);
    for (auto _ : state)
        window->step(1.0f / 60.0f);
    setCounters(state, window->renderer());
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WindowedMatchFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
