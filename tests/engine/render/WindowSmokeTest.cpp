// The windowed path end to end, on a real (virtual) display: a test scene with meshes,
// a faded building, blob shadows, particles, a hand-made UI overlay and a GUI window
// is drawn, screenshotted, and the picture checked region by region. Run under
// xvfb-run by ctest (label "windowed"); without a display the tests are skipped.
#include <gtest/gtest.h>

#include <SDL.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/GameWindow.h"
#include "engine/render/Gui.h"
#include "engine/render/Letterbox.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"

using namespace engine;

namespace {

struct Rgb {
    int r = 0, g = 0, b = 0;
};

class Picture {
public:
    explicit Picture(const std::string& path) {
        int channels = 0;
        m_pixels = stbi_load(path.c_str(), &m_width, &m_height, &channels, 3);
    }
    ~Picture() { stbi_image_free(m_pixels); }
    bool loaded() const { return m_pixels != nullptr; }
    int width() const { return m_width; }
    int height() const { return m_height; }

    // One pixel, x from the left and y from the bottom.
    Rgb pixel(int x, int y) const {
        const unsigned char* p =
            m_pixels + (static_cast<std::size_t>(m_height - 1 - y) * m_width + x) * 3;
        return {p[0], p[1], p[2]};
    }
    // The average over a 5 x 5 patch around a reference-screen point (origin bottom left).
    Rgb atReference(Vec2 ref) const {
        const int cx = static_cast<int>(ref.x / kReferenceWidth * static_cast<float>(m_width));
        const int cy = m_height - 1 -
                       static_cast<int>(ref.y / kReferenceHeight * static_cast<float>(m_height));
        Rgb sum;
        int n = 0;
        for (int y = cy - 2; y <= cy + 2; ++y)
            for (int x = cx - 2; x <= cx + 2; ++x) {
                if (x < 0 || y < 0 || x >= m_width || y >= m_height) continue;
                const unsigned char* p = m_pixels + (static_cast<std::size_t>(y) * m_width + x) * 3;
                sum.r += p[0], sum.g += p[1], sum.b += p[2];
                ++n;
            }
        return n ? Rgb{sum.r / n, sum.g / n, sum.b / n} : Rgb{};
    }
    std::size_t distinctColours() const {
        std::set<int> colours;
        for (int i = 0; i < m_width * m_height; i += 7) {
            const unsigned char* p = m_pixels + static_cast<std::size_t>(i) * 3;
            colours.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
        }
        return colours.size();
    }

private:
    unsigned char* m_pixels = nullptr;
    int m_width = 0, m_height = 0;
};

void addQuad(ui::UiDrawList& list, Vec2 min, Vec2 max, std::uint32_t rgba,
             const ui::UiTexture* tex) {
    const auto base = static_cast<std::uint32_t>(list.vertices.size());
    // Top row of the texture (v = 0) at the top of the quad.
    list.vertices.push_back({{min.x, min.y}, {0, 1}, rgba});
    list.vertices.push_back({{max.x, min.y}, {1, 1}, rgba});
    list.vertices.push_back({{max.x, max.y}, {1, 0}, rgba});
    list.vertices.push_back({{min.x, max.y}, {0, 0}, rgba});
    const auto first = static_cast<std::uint32_t>(list.indices.size());
    list.indices.insert(list.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    list.commands.push_back({tex, first, 6});
}

class GuiPanel : public Component {
public:
    int drawn = 0;
    void OnGUI() override {
        if (gui::beginWindow("Console", {40.0f, 300.0f, 600.0f, 300.0f})) {
            if (gui::beginScrollView("lines")) {
                gui::label("log line one");
                gui::label("a warning", {1.0f, 0.8f, 0.2f, 1.0f});
            }
            gui::endScrollView();
            ++drawn;
        }
        gui::endWindow();
    }
};

// A panel shown while `show` is on.
class ToggledPanel : public Component {
public:
    bool show = true;
    int drawn = 0;
    void OnGUI() override {
        if (!show) return;
        if (gui::beginWindow("Panel", {40.0f, 300.0f, 600.0f, 300.0f})) {
            gui::label("shown");
            ++drawn;
        }
        gui::endWindow();
    }
};

class PauseProbe : public Component {
public:
    std::vector<bool> pauses;
    void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
};

struct WindowFixture : ::testing::Test {
    Engine engine;
    std::unique_ptr<GameWindow> window;
    Camera* camera = nullptr;
    ui::UiDrawList overlay;
    ui::UiTexture checker;

    void SetUp() override {
        Input::install(engine);
        std::string error;
        window = GameWindow::open(engine, GameWindow::Options{}, error);
        if (!window) GTEST_SKIP() << "no display: " << error;
    }

    // Steps `frames` frames, then one more that writes a screenshot to `path`.
    void screenshotAfter(int frames, const std::string& path) {
        for (int i = 0; i < frames; ++i)
            ASSERT_TRUE(window->step(1.0f / 60.0f));
        window->requestScreenshot(path);
        ASSERT_TRUE(window->step(1.0f / 60.0f));
        ASSERT_TRUE(window->screenshotWritten());
    }

    void buildScene() {
        GameObject* cam = engine.world().createObject("Main Camera");
        cam->setTag("MainCamera");
        cam->transform().setPosition({0.0f, 14.0f, -16.0f});
        cam->transform().lookAt({0.0f, 0.0f, 0.0f});
        camera = cam->addComponent<Camera>();

        MeshPtr cube = MeshBuilder().box(Vec3(1.0f)).build("cube");
        MeshPtr ground = MeshBuilder().plane({60.0f, 60.0f}).build("ground");
        auto grass = std::make_shared<Material>(Vec4(0.45f, 0.72f, 0.38f, 1.0f), "Toon/Ground");
        auto red = std::make_shared<Material>(Vec4(0.9f, 0.12f, 0.1f, 1.0f));
        engine.world().createObject("ground")->addComponent<MeshRenderer>(ground, grass);

        GameObject* car = engine.world().createObject("car");
        car->transform().setPosition({0.0f, 1.0f, 0.0f});
        car->transform().setLocalScale(Vec3(2.0f));
        car->addComponent<MeshRenderer>(cube, red);
        // A ring of small zombies sharing the cube mesh: one draw with the car.
        for (int i = 0; i < 24; ++i) {
            GameObject* z = engine.world().createObject("zombie");
            const float a = static_cast<float>(i) / 24.0f * 6.2832f;
            z->transform().setPosition({std::sin(a) * 9.0f, 0.5f, std::cos(a) * 9.0f});
            auto* r = z->addComponent<MeshRenderer>(cube, red);
            r->material().color = Vec4(0.3f, 0.75f, 0.3f, 1.0f);
            r->castShadow = true;
        }
        // Half sunk into the ground, as a crushed building sinks: the ground layer is
        // drawn without the depth test, so only the cut at its top hides the lower half.
        GameObject* sunk = engine.world().createObject("sunk");
        sunk->transform().setPosition({-3.5f, 0.0f, 3.0f});
        sunk->transform().setLocalScale(Vec3(2.0f));
        sunk->addComponent<MeshRenderer>(cube, red);
        GameObject* floater = engine.world().createObject("floater");
        floater->transform().setPosition({-4.0f, 3.0f, -3.0f});
        floater->transform().setLocalScale(Vec3(0.5f));
        auto* fr = floater->addComponent<MeshRenderer>(cube, red);
        fr->castShadow = true;
        fr->shadowRadius = 1.4f;
        GameObject* building = engine.world().createObject("building");
        building->transform().setPosition({5.0f, 3.0f, 6.0f});
        building->transform().setLocalScale({3.0f, 6.0f, 3.0f});
        auto* br = building->addComponent<MeshRenderer>(cube, red);
        br->material().setShader("Legacy Shaders/Transparent/Diffuse");
        br->material().color = Vec4(0.3f, 0.4f, 1.0f, 0.4f);

        GameObject* fx = engine.world().createObject("sparks");
        fx->transform().setPosition({4.0f, 2.0f, -5.0f});
        fx->setActive(false);
        auto* ps = fx->addComponent<ParticleSystem>();
        ps->rateOverTime = 0.0f;
        ps->bursts = {{0.0f, 300}};
        ps->startSpeed = {0.0f, 0.3f};
        ps->shapeRadius = 0.6f;
        ps->startLifetime = {30.0f, 30.0f};
        ps->startSize = {0.9f, 0.9f};
        ps->startColor = {1.0f, 0.85f, 0.1f, 1.0f};
        ps->colorOverLifetimeEnd = Vec4(1.0f);
        fx->setActive(true);

        // The overlay: a magenta panel top left, a 2 x 2 texture bottom right.
        addQuad(overlay, {40.0f, 1700.0f}, {340.0f, 1880.0f}, ui::packColor({1, 0, 1, 1}), nullptr);
        checker.id = 42;
        checker.version = 1;
        checker.width = checker.height = 2;
        checker.pixels = {0,   255, 255, 255, 255, 128, 0, 255,   // top: cyan, orange
                          255, 255, 255, 255, 0,   0,   0, 255};  // bottom: white, black
        addQuad(overlay, {740.0f, 40.0f}, {1040.0f, 340.0f}, 0xffffffffu, &checker);
        window->renderer().setOverlaySource([this] { return &overlay; });
    }
};

bool near(Rgb c, int r, int g, int b, int tolerance) {
    return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance &&
           std::abs(c.b - b) <= tolerance;
}

}  // namespace

// The scene at full resolution, and drawn at half of each side and stretched: the 3D
// checks hold either way, and the overlay stays sharp at the window's own pixels.
class ScaledSceneFixture : public WindowFixture, public ::testing::WithParamInterface<float> {};

TEST_P(ScaledSceneFixture, TheTestSceneLooksRightInTheScreenshot) {
    buildScene();
    window->renderer().setSceneScale(GetParam());
    auto* panel = engine.world().createObject("console")->addComponent<GuiPanel>();
    const std::string path =
        (std::filesystem::temp_directory_path() / "crush_render_smoke.png").string();
    ASSERT_NO_FATAL_FAILURE(screenshotAfter(4, path));
    EXPECT_GT(panel->drawn, 0);

    // Cubes (car, zombies, sunk, floater) in one draw, ground, shadows, the faded building,
    // the particles and two overlay runs; the GUI's own calls come on top.
    const RenderStats& planned = window->renderer().plan().stats;
    EXPECT_EQ(planned.drawCalls, 7);
    EXPECT_GE(window->renderer().stats().drawCalls, 8);
    EXPECT_GT(planned.shadows, 10);  // the zombies in view and the floater

    Picture pic(path);
    ASSERT_TRUE(pic.loaded());
    EXPECT_EQ(pic.width(), 540);
    EXPECT_EQ(pic.height(), 960);
    EXPECT_GT(pic.distinctColours(), 40u) << "the frame looks blank";
    if (const char* keep = std::getenv("CRUSH_KEEP_SCREENSHOT"))
        std::filesystem::copy_file(path, keep, std::filesystem::copy_options::overwrite_existing);

    auto at = [&](Vec3 world) { return pic.atReference(Vec2(camera->worldToScreenPoint(world))); };
    // The sky colour above the far edge of the ground.
    EXPECT_TRUE(near(pic.atReference({800.0f, 1890.0f}), 140, 199, 242, 12));
    // The overlay: magenta panel; the texture's four cells where the UVs put them.
    EXPECT_TRUE(near(pic.atReference({190.0f, 1790.0f}), 255, 0, 255, 8));
    EXPECT_TRUE(near(pic.atReference({815.0f, 265.0f}), 0, 255, 255, 40));
    EXPECT_TRUE(near(pic.atReference({965.0f, 265.0f}), 255, 128, 0, 40));
    EXPECT_TRUE(near(pic.atReference({815.0f, 115.0f}), 255, 255, 255, 40));
    EXPECT_TRUE(near(pic.atReference({965.0f, 115.0f}), 0, 0, 0, 40));
    // The panel's left edge, x = 40 on the reference screen, is pixel 20 of the window:
    // a stretched overlay would blend that pixel with the sky beside it.
    EXPECT_TRUE(near(pic.pixel(20, 895), 255, 0, 255, 3)) << "the overlay is drawn scaled";
    EXPECT_LT(pic.pixel(19, 895).r, 200);
    // The red car: a lit top brighter than the side facing the camera, both red.
    const Rgb top = at({0.0f, 2.0f, 0.3f});
    const Rgb side = at({0.0f, 1.0f, -1.0f});
    EXPECT_GT(top.r, 2 * top.g);
    EXPECT_GT(side.r, 2 * side.g);
    EXPECT_GT(top.r, side.r + 20) << "toon bands";
    // The sunk cube: red above the ground, the ground in front of its lower half.
    const Rgb above = at({-3.5f, 0.5f, 2.0f});
    EXPECT_GT(above.r, 2 * above.g);
    const Rgb below = at({-3.5f, -0.5f, 2.0f});
    EXPECT_GT(below.g, below.r) << "what is under the ground shows through it";
    // The particles: yellow.
    const Rgb spark = at({4.0f, 2.0f, -5.0f});
    EXPECT_GT(spark.r, 180);
    EXPECT_GT(spark.g, 150);
    EXPECT_LT(spark.b, 110);
    // The floater's blob shadow darkens the ground under it.
    const Rgb shadow = at({-4.0f, 0.0f, -3.0f});
    const Rgb grass = at({-2.0f, 0.0f, -4.5f});
    EXPECT_LT(shadow.g + 25, grass.g);
    // The faded building lets the ground show through: bluish, not opaque.
    const Rgb faded = at({5.0f, 3.0f, 4.5f});
    EXPECT_GT(faded.b, faded.r);
    EXPECT_GT(faded.g, 60);
}

INSTANTIATE_TEST_SUITE_P(SceneScales, ScaledSceneFixture, ::testing::Values(1.0f, 0.5f));

// A window wider than the reference screen, with anti-aliasing and the scene drawn at half
// size: the letterbox bars are part of the multisampled picture too and must come
// through its resolve, which the passes' scissor must not cut down to the screen.
struct LetterboxedMultisampleFixture : WindowFixture {
    void SetUp() override {
        Input::install(engine);
        GameWindow::Options options;
        options.width = 720;
        options.height = 960;
        options.msaa = 4;
        std::string error;
        window = GameWindow::open(engine, options, error);
        if (!window) GTEST_SKIP() << "no display: " << error;
        if (window->msaaSamples() == 0) GTEST_SKIP() << "no anti-aliasing on this display";
    }
};

TEST_F(LetterboxedMultisampleFixture, TheBarsComeThroughAScaledMultisampledScene) {
    buildScene();
    window->renderer().setSceneScale(0.5f);
    const std::string path =
        (std::filesystem::temp_directory_path() / "crush_render_bars.png").string();
    ASSERT_NO_FATAL_FAILURE(screenshotAfter(3, path));
    Picture pic(path);
    ASSERT_TRUE(pic.loaded());
    ASSERT_EQ(pic.width(), 720);
    // 90 pixels of bar each side of the 540-wide screen, in the bars' dark blue.
    for (int x : {4, 700})
        EXPECT_TRUE(near(pic.pixel(x, 480), 10, 10, 18, 4))
            << "bar pixel " << x << ": " << int(pic.pixel(x, 480).r) << ","
            << int(pic.pixel(x, 480).g) << "," << int(pic.pixel(x, 480).b);
    // And the sky inside the screen.
    EXPECT_TRUE(near(pic.atReference({800.0f, 1890.0f}), 140, 199, 242, 14));
}

// The ground layer takes one colour a face, but its fog still grows pixel by pixel:
// along one long face the grass fades toward the sky the farther it lies.
TEST_F(WindowFixture, OneGroundFaceFadesIntoTheFogWithDistance) {
    GameObject* cam = engine.world().createObject("Main Camera");
    cam->setTag("MainCamera");
    cam->transform().setPosition({0.0f, 12.0f, 0.0f});
    cam->transform().lookAt({0.0f, 0.0f, 60.0f});
    Camera* camera = cam->addComponent<Camera>();
    auto grass = std::make_shared<Material>(Vec4(0.45f, 0.72f, 0.38f, 1.0f), "Toon/Ground");
    engine.world().createObject("ground")->addComponent<MeshRenderer>(
        MeshBuilder().plane({400.0f, 400.0f}).build("ground"), grass);
    const std::string path =
        (std::filesystem::temp_directory_path() / "crush_render_ground_fog.png").string();
    ASSERT_NO_FATAL_FAILURE(screenshotAfter(2, path));
    Picture pic(path);
    ASSERT_TRUE(pic.loaded());
    auto at = [&](Vec3 world) { return pic.atReference(Vec2(camera->worldToScreenPoint(world))); };
    // How far toward the sky's blue from the grass's green.
    auto blueness = [](Rgb c) { return int(c.b) - int(c.g); };
    const Rgb nearLeft = at({-3.0f, 0.0f, 20.0f}), nearRight = at({3.0f, 0.0f, 20.0f});
    EXPECT_TRUE(near(nearLeft, nearRight.r, nearRight.g, nearRight.b, 1)) << "one colour a face";
    EXPECT_LT(blueness(nearLeft), -40) << "grass before the fog starts";
    const Rgb middle = at({0.0f, 0.0f, 95.0f}), far = at({0.0f, 0.0f, 150.0f});
    EXPECT_GT(blueness(middle), blueness(nearLeft) + 15);
    EXPECT_GT(blueness(far), blueness(middle) + 15);
}

// The window's depth is not cleared every frame: what an earlier frame drew there must
// never hide what a later one draws behind where it was, in any frame of the cycle.
TEST_F(WindowFixture, WhatWasInFrontInAnEarlierFrameHidesNothingLater) {
    GameObject* cam = engine.world().createObject("Main Camera");
    cam->setTag("MainCamera");
    cam->transform().setPosition({0.0f, 0.0f, -10.0f});
    cam->transform().lookAt({0.0f, 0.0f, 0.0f});
    Camera* camera = cam->addComponent<Camera>();
    MeshPtr cube = MeshBuilder().box(Vec3(1.0f)).build("cube");
    GameObject* back = engine.world().createObject("back");
    back->transform().setPosition({0.0f, 0.0f, 6.0f});
    back->transform().setLocalScale(Vec3(5.0f));
    back->addComponent<MeshRenderer>(
        cube, std::make_shared<Material>(Vec4(0.9f, 0.12f, 0.1f, 1.0f), "Unlit/Color"));
    GameObject* front = engine.world().createObject("front");
    front->transform().setLocalScale(Vec3(2.0f));
    front->addComponent<MeshRenderer>(
        cube, std::make_shared<Material>(Vec4(0.1f, 0.2f, 0.9f, 1.0f), "Unlit/Color"));
    const std::string path =
        (std::filesystem::temp_directory_path() / "crush_render_depth_cycle.png").string();
    ASSERT_NO_FATAL_FAILURE(screenshotAfter(2, path));
    const Vec2 middle(camera->worldToScreenPoint({0.0f, 0.0f, 0.0f}));
    EXPECT_GT(Picture(path).atReference(middle).b, 200) << "the front cube in front";
    front->setActive(false);
    for (int frame = 0; frame < 6; ++frame) {
        ASSERT_NO_FATAL_FAILURE(screenshotAfter(0, path));
        const Rgb seen = Picture(path).atReference(middle);
        EXPECT_TRUE(near(seen, 230, 31, 26, 8)) << "frame " << frame << " after: " << int(seen.r)
                                                << "," << int(seen.g) << "," << int(seen.b);
    }
}

// Auto may draw smaller only on a software renderer (and there only with few
// processors); a change of the settings moves the scale on the next frame.
TEST_F(WindowFixture, TheSettingsRenderScaleTakesEffectOnTheNextFrame) {
    const float automatic = window->sceneScale();
    const float small = GameWindow::kSoftwareRenderScale / 100.0f;
    EXPECT_TRUE(automatic == 1.0f || (window->softwareRenderer() && automatic == small))
        << automatic;
    engine.settings().renderScale = 75;
    engine.settingsChanged();
    ASSERT_TRUE(window->step(1.0f / 60.0f));
    EXPECT_FLOAT_EQ(window->sceneScale(), 0.75f);
    engine.settings().renderScale = -1;
    engine.settingsChanged();
    ASSERT_TRUE(window->step(1.0f / 60.0f));
    EXPECT_FLOAT_EQ(window->sceneScale(), automatic);
}

// F11 fills the display with the letterboxed reference screen, even with no window
// manager to do it (as under xvfb-run), and F11 again gives back the earlier window.
TEST_F(WindowFixture, F11FillsTheDisplayAndF11AgainBringsBackTheWindow) {
    buildScene();
    SDL_Rect display{};
    ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0);
    const std::string path =
        (std::filesystem::temp_directory_path() / "crush_render_fullscreen.png").string();
    const auto pressF11 = [] {
        SDL_Event k{};
        k.type = SDL_KEYDOWN;
        k.key.keysym.sym = SDLK_F11;
        SDL_PushEvent(&k);
        k.type = SDL_KEYUP;
        SDL_PushEvent(&k);
    };
    // The picture as it was presented: its size, and the overlay's magenta panel at
    // its place on the reference screen (top left) where the letterbox puts it.
    const auto shoot = [&](int width, int height) {
        ASSERT_NO_FATAL_FAILURE(screenshotAfter(10, path));
        Picture pic(path);
        ASSERT_TRUE(pic.loaded());
        EXPECT_EQ(pic.width(), width);
        EXPECT_EQ(pic.height(), height);
        const Letterbox box =
            Letterbox::fit({static_cast<float>(width), static_cast<float>(height)});
        const Vec2 panel = box.fromReference({190.0f, 1790.0f});
        const Vec2 asIfFull = {panel.x / static_cast<float>(width) * kReferenceWidth,
                               panel.y / static_cast<float>(height) * kReferenceHeight};
        EXPECT_TRUE(near(pic.atReference(asIfFull), 255, 0, 255, 8))
            << "the top of the picture is missing";
    };

    pressF11();
    shoot(display.w, display.h);
    EXPECT_EQ(window->drawableSize(),
              Vec2(static_cast<float>(display.w), static_cast<float>(display.h)));
    pressF11();
    shoot(540, 960);
    EXPECT_EQ(window->drawableSize(), Vec2(540.0f, 960.0f));
}

TEST_F(WindowFixture, WindowEventsReachInputAndPauseComponents) {
    auto* probe = engine.world().createObject("probe")->addComponent<PauseProbe>();
    Input* input = engine.subsystem<Input>();
    // The display's own pointer motion arrives first; let it pass.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(window->step(1.0f / 60.0f));

    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = 0;
    e.button.x = 135;  // a quarter across, a quarter down the 540 x 960 window
    e.button.y = 240;
    SDL_PushEvent(&e);
    SDL_Event k{};
    k.type = SDL_KEYDOWN;
    k.key.keysym.sym = SDLK_LEFT;
    SDL_PushEvent(&k);
    ASSERT_TRUE(window->step(1.0f / 60.0f));
    EXPECT_TRUE(input->pointerHeld());
    EXPECT_NEAR(input->pointerPosition().x, 270.0f, 1.0f);
    EXPECT_NEAR(input->pointerPosition().y, 1440.0f, 1.0f);
    EXPECT_TRUE(input->keyHeld("Left"));

    SDL_Event w{};
    w.type = SDL_WINDOWEVENT;
    w.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&w);
    ASSERT_TRUE(window->step(1.0f / 60.0f));
    EXPECT_FALSE(input->pointerHeld());  // focus loss lets go of everything
    w.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    SDL_PushEvent(&w);
    ASSERT_TRUE(window->step(1.0f / 60.0f));
    EXPECT_EQ(probe->pauses, (std::vector<bool>{true, false}));

    // Minimised, the frames go on undrawn (the window waits on its events between).
    w.window.event = SDL_WINDOWEVENT_MINIMIZED;
    SDL_PushEvent(&w);
    ASSERT_TRUE(window->step(1.0f / 60.0f));
    EXPECT_TRUE(window->hidden());
    EXPECT_EQ(engine.profile().renderSubmit, 0.0);
    ASSERT_TRUE(window->step(1.0f / 60.0f));
    EXPECT_EQ(engine.profile().renderSubmit, 0.0);
    w.window.event = SDL_WINDOWEVENT_RESTORED;
    SDL_PushEvent(&w);
    ASSERT_TRUE(window->step(1.0f / 60.0f));
    EXPECT_FALSE(window->hidden());
    EXPECT_GT(engine.profile().renderSubmit, 0.0);
    EXPECT_EQ(probe->pauses, (std::vector<bool>{true, false, true, false}));

    // F1 opens the inspector, which the GUI then draws over the game.
    const int guiCallsBefore = window->renderer().stats().drawCalls;
    SDL_Event f1{};
    f1.type = SDL_KEYDOWN;
    f1.key.keysym.sym = SDLK_F1;
    SDL_PushEvent(&f1);
    ASSERT_TRUE(window->step(1.0f / 60.0f));
    EXPECT_TRUE(window->inspectorVisible());
    ASSERT_TRUE(window->step(1.0f / 60.0f));
    EXPECT_GT(window->renderer().stats().drawCalls, guiCallsBefore);

    SDL_Event q{};
    q.type = SDL_QUIT;
    SDL_PushEvent(&q);
    EXPECT_FALSE(window->step(1.0f / 60.0f));
}

// The GUI's frame runs only while something of it is on screen (and two frames after,
// for it to let go of the pointer and keys): nothing of it is drawn or called otherwise,
// and a panel that comes back is drawn again at once.
TEST_F(WindowFixture, TheGuiRunsOnlyWhileSomethingOfItIsShown) {
    auto* panel = engine.world().createObject("panel")->addComponent<ToggledPanel>();
    auto guiCalls = [&] {
        return window->renderer().stats().drawCalls - window->renderer().plan().stats.drawCalls;
    };
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(window->step(1.0f / 60.0f));
    EXPECT_EQ(panel->drawn, 3);
    EXPECT_GT(guiCalls(), 0);

    panel->show = false;
    std::vector<int> calls, frames;
    for (int i = 0; i < 5; ++i) {
        const int before = window->guiFrames();
        ASSERT_TRUE(window->step(1.0f / 60.0f));
        calls.push_back(guiCalls());
        frames.push_back(window->guiFrames() - before);
    }
    // Two settling frames with an empty GUI, then none at all.
    EXPECT_EQ(calls, (std::vector{0, 0, 0, 0, 0}));
    EXPECT_EQ(frames, (std::vector{1, 1, 0, 0, 0}));

    panel->show = true;
    ASSERT_TRUE(window->step(1.0f / 60.0f));
    EXPECT_EQ(panel->drawn, 4);
    EXPECT_GT(guiCalls(), 0);

    // The inspector needs no OnGUI window to bring the GUI back.
    panel->show = false;
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(window->step(1.0f / 60.0f));
    window->toggleInspector();
    ASSERT_TRUE(window->step(1.0f / 60.0f));
    EXPECT_GT(guiCalls(), 0);
}

// A streamed texture keeps no whole copy: the window uploads its blocks as they come and
// frees them. When the texture grows after that, the window makes it again at the new
// size and asks its owner for every block once, so old and new texels both show.
TEST_F(WindowFixture, AStreamedTextureGoesUpByBlocksAndIsResentWhenItGrows) {
    ui::UiTexture streamed;
    streamed.id = 43;
    streamed.width = 2;
    streamed.height = 1;
    streamed.streamed = true;
    // The owner's side: every texel written so far, queued again on request.
    std::vector<ui::UiTexture::Block> written;
    const auto write = [&](int x, int y, std::vector<std::uint8_t> rgba) {
        written.push_back({x, y, 1, 1, rgba});
        streamed.blocks.push_back({x, y, 1, 1, std::move(rgba)});
        ++streamed.version;
    };
    int resends = 0;
    streamed.resend = [&] {
        ++resends;
        streamed.blocks = written;
    };
    write(0, 0, {0, 255, 255, 255});
    write(1, 0, {255, 128, 0, 255});
    addQuad(overlay, {740.0f, 40.0f}, {1040.0f, 340.0f}, 0xffffffffu, &streamed);
    window->renderer().setOverlaySource([this] { return &overlay; });
    const auto shoot = [&](const char* name) {
        const std::string path = (std::filesystem::temp_directory_path() / name).string();
        window->requestScreenshot(path);
        EXPECT_TRUE(window->step(1.0f / 60.0f));
        return path;
    };

    Picture first(shoot("crush_streamed_first.png"));
    ASSERT_TRUE(first.loaded());
    EXPECT_TRUE(streamed.blocks.empty()) << "the window frees the blocks it uploaded";
    EXPECT_EQ(resends, 0);  // it had every block already
    EXPECT_TRUE(near(first.atReference({815.0f, 190.0f}), 0, 255, 255, 40));
    EXPECT_TRUE(near(first.atReference({965.0f, 190.0f}), 255, 128, 0, 40));

    // One more row, and only its new texels queued: the old row must come from resend().
    streamed.height = 2;
    write(0, 1, {255, 255, 255, 255});
    write(1, 1, {0, 0, 0, 255});
    Picture grown(shoot("crush_streamed_grown.png"));
    ASSERT_TRUE(grown.loaded());
    EXPECT_EQ(resends, 1);
    EXPECT_TRUE(near(grown.atReference({815.0f, 265.0f}), 0, 255, 255, 40));
    EXPECT_TRUE(near(grown.atReference({965.0f, 265.0f}), 255, 128, 0, 40));
    EXPECT_TRUE(near(grown.atReference({815.0f, 115.0f}), 255, 255, 255, 40));
    EXPECT_TRUE(near(grown.atReference({965.0f, 115.0f}), 0, 0, 0, 40));
}
