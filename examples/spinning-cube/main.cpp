// spinning-cube: the smallest whole program on the engine. A camera looks at a lit
// cube that spins; a label says what colour it is and a button cycles the colour.
//
//   spinning-cube                  opens a window until it is closed
//   spinning-cube --headless       the same scene without a window, 1/60 s frames
//     --frames N                   stop after N frames
//     --screenshot FILE.png        windowed: write the last frame as PNG
//     --press-button               headless: press the button halfway through and
//                                  exit 1 unless the cube turned and changed colour
//
// Like every engine program it goes: initialise (engine, subsystems, scene),
// update (one engine frame at a time), draw (the window's work), tear down.

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Scenes.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/GameWindow.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/setup/Subsystems.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiQueries.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Swatch {
    const char* name;
    Vec4 color;
};
constexpr std::array<Swatch, 4> kSwatches{{
    {"red", {0.9f, 0.2f, 0.15f, 1.0f}},
    {"green", {0.25f, 0.8f, 0.3f, 1.0f}},
    {"blue", {0.2f, 0.45f, 0.95f, 1.0f}},
    {"gold", {1.0f, 0.78f, 0.2f, 1.0f}},
}};

// Turns its object about the vertical axis (and a little about x) every frame.
class Spinner : public Component {
public:
    float degreesPerSecond = 90.0f;
    void Update() override {
        transform().rotate(Vec3(0.3f, 1.0f, 0.0f) * degreesPerSecond * time().deltaTime);
    }
};

// Owns the cube's colour: each click of the button moves to the next swatch.
class ColourCycler : public Component {
public:
    Handle<MeshRenderer> cube;
    Handle<ui::Text> label;
    int swatch = 0;

    void Start() override { show(); }
    void next() {
        swatch = (swatch + 1) % static_cast<int>(kSwatches.size());
        show();
    }

private:
    void show() {
        if (MeshRenderer* r = cube.get()) r->material().color = kSwatches[swatch].color;
        if (ui::Text* t = label.get())
            t->text = std::string("The cube is ") + kSwatches[swatch].name;
    }
};

GameObject* uiRect(SceneBuilder& b, GameObject* parent, const char* name, Vec2 anchor,
                   Vec2 position, Vec2 size) {
    GameObject* o = b.create(name, parent);
    auto* r = o->addComponent<ui::RectTransform>();
    r->setAnchors(anchor, anchor);
    r->anchoredPosition = position;
    r->sizeDelta = size;
    return o;
}

void buildScene(SceneBuilder& b) {
    GameObject* cam = b.create("Main Camera");
    cam->setTag("MainCamera");
    cam->transform().setPosition({0.0f, 3.5f, -10.0f});
    cam->transform().lookAt({0.0f, 0.0f, 0.0f});
    cam->addComponent<Camera>()->fieldOfView = 50.0f;

    GameObject* sun = b.create("Light");
    sun->transform().setLocalEulerAngles({50.0f, -30.0f, 0.0f});
    sun->addComponent<Light>();

    GameObject* cube = b.create("Cube");
    auto* renderer = cube->addComponent<MeshRenderer>(MeshBuilder().box(Vec3(2.0f)).build("cube"),
                                                      std::make_shared<Material>());
    cube->addComponent<Spinner>();

    GameObject* canvas = b.create("Canvas");
    canvas->addComponent<ui::Canvas>();
    canvas->addComponent<ui::RectTransform>()->stretchToParent();

    GameObject* caption =
        uiRect(b, canvas, "Caption", {0.5f, 1.0f}, {0.0f, -200.0f}, {900.0f, 120.0f});
    auto* label = caption->addComponent<ui::Text>();
    label->fontSize = 64;
    label->alignment = ui::TextAnchor::MiddleCenter;
    label->raycastTarget = false;

    GameObject* button =
        uiRect(b, canvas, "Button", {0.5f, 0.0f}, {0.0f, 260.0f}, {560.0f, 160.0f});
    auto* face = button->addComponent<ui::Image>();
    face->sprite = "panel_rounded";
    face->type = ui::ImageType::Sliced;
    face->color = {0.25f, 0.3f, 0.45f, 1.0f};
    auto* press = button->addComponent<ui::Button>();
    GameObject* text = uiRect(b, button, "Text", {0.5f, 0.5f}, {0.0f, 0.0f}, {520.0f, 140.0f});
    auto* buttonLabel = text->addComponent<ui::Text>();
    buttonLabel->text = "Next colour";
    buttonLabel->fontSize = 52;
    buttonLabel->alignment = ui::TextAnchor::MiddleCenter;
    buttonLabel->raycastTarget = false;

    auto* cycler = b.create("Colours")->addComponent<ColourCycler>();
    cycler->cube = renderer;
    cycler->label = label;
    Handle<ColourCycler> handle = cycler;
    press->onClick.add([handle] {
        if (ColourCycler* c = handle.get()) c->next();
    });
}

struct Args {
    bool headless = false;
    bool pressButton = false;
    long frames = -1;  // -1: until the window closes (headless: 600)
    std::string screenshot;
};

bool parse(int argc, char** argv, Args& args) {
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--headless")) {
            args.headless = true;
        } else if (!std::strcmp(argv[i], "--press-button")) {
            args.pressButton = true;
        } else if (!std::strcmp(argv[i], "--screenshot") && i + 1 < argc) {
            args.screenshot = argv[++i];
        } else if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) {
            args.frames = std::strtol(argv[++i], nullptr, 10);
        } else {
            std::fprintf(stderr,
                         "usage: spinning-cube [--headless] [--frames N] [--press-button] "
                         "[--screenshot FILE.png]\n");
            return false;
        }
    }
    return true;
}

// Presses and releases the primary pointer on the button, a frame each, the way a
// player's tap arrives.
bool tapButton(Engine& engine) {
    GameObject* button = engine.world().find("Canvas/Button");
    const auto at = button ? ui::screenCenterOf(*button) : std::nullopt;
    Input* input = Input::get();
    if (!at || !input) return false;
    input->pointerDown(*at);
    engine.runFrame(kFrame);
    input->pointerUp(*at);
    engine.runFrame(kFrame);
    return true;
}

int runHeadless(Engine& engine, const Args& args) {
    const long frames = args.frames >= 0 ? args.frames : 600;
    auto* cycler = engine.world().find("Colours")->getComponent<ColourCycler>();
    const Quat startRotation = engine.world().find("Cube")->transform().rotation();
    for (long f = 0; f < frames / 2; ++f)
        engine.runFrame(kFrame);
    const int before = cycler->swatch;
    if (args.pressButton && !tapButton(engine)) {
        std::fprintf(stderr, "spinning-cube: the button is not on the screen\n");
        return 1;
    }
    for (long f = frames / 2; f < frames; ++f)
        engine.runFrame(kFrame);

    const Quat endRotation = engine.world().find("Cube")->transform().rotation();
    const bool turned = std::abs(glm::dot(startRotation, endRotation)) < 0.999f;
    std::printf("spinning-cube: %ld frames, the cube is %s (was %s), %s\n", frames,
                kSwatches[cycler->swatch].name, kSwatches[before].name,
                turned ? "turning" : "not turning");
    if (!args.pressButton) return 0;
    return turned && cycler->swatch != before ? 0 : 1;
}

int runWindowed(Engine& engine, const Args& args) {
    GameWindow::Options options;
    options.title = "Spinning cube";
    std::string error;
    auto window = GameWindow::open(engine, options, error);
    if (!window) {
        std::fprintf(stderr, "spinning-cube: no window (%s); try --headless\n", error.c_str());
        return 2;
    }
    for (long f = 1; args.frames < 0 || f <= args.frames; ++f) {
        const bool last = f == args.frames;
        if (last && !args.screenshot.empty()) window->requestScreenshot(args.screenshot);
        if (!window->step(kFrame)) return 0;
        if (last && !args.screenshot.empty() && !window->screenshotWritten()) return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Args args;
    if (!parse(argc, argv, args)) return 2;

    // Initialise: the engine, the subsystems of the chosen face, the scene.
    Engine engine;
    if (args.headless)
        installHeadless(engine);
    else
        installWindowed(engine);
    SceneRegistry::registerScene("spinning_cube", buildScene);
    engine.loadSceneNow("spinning_cube");

    // Update and draw until done; the engine tears down when it goes out of scope.
    return args.headless ? runHeadless(engine, args) : runWindowed(engine, args);
}
