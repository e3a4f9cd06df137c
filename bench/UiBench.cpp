// The UI's per-frame cost on a full match HUD: about 300 elements, 60 of them text
// labels (timer, gold, level labels over every car, ranking rows, popups), with a
// few labels changing every frame as they do in a match; and the UI's share of the
// game's start-up; the cost of shaping a name in each script; and what the fonts cost
// the first label drawn.

#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/TextShaper.h"
#include "engine/ui/UiSystem.h"
#include "game/assets/GameIcons.h"
#include "game/assets/MenuArt.h"

namespace {

using namespace engine::ui;
using engine::GameObject;
using engine::Vec2;

struct Hud {
    engine::Engine engine;
    UiSystem* ui = nullptr;
    std::vector<Text*> ticking;  // labels that change every frame
    int elements = 0, labels = 0;

    Hud() {
        registerGameIcons();  // the HUD shows the game's coin, skull and arrow
        engine::Input::install(engine);
        ui = &UiSystem::install(engine);
        GameObject* canvas = engine::createObject("Canvas");
        canvas->addComponent<RectTransform>();
        canvas->addComponent<Canvas>();
        // 20 panels, each with a shadow, an icon, 3 labels and a bar with a fill:
        // 20 x (panel + shadow + icon + 3 labels + bar + fill + 5 pips) = 260 elements.
        for (int p = 0; p < 20; ++p) {
            GameObject* panel =
                rect(canvas, fmt::format("panel{}", p),
                     {20.0f + (p % 4) * 260.0f, 40.0f + (p / 4) * 360.0f}, {240, 340});
            image(panel, "shadow", "panel_shadow", ImageType::Sliced, {-10, -14}, {260, 360});
            image(panel, "bg", "panel_rounded", ImageType::Sliced, {0, 0}, {240, 340});
            image(panel, "icon", p % 2 ? "icon_coin" : "icon_skull", ImageType::Simple, {20, 260},
                  {64, 64});
            for (int l = 0; l < 3; ++l) {
                Text* t =
                    text(panel, fmt::format("label{}", l), {20, 180.0f - l * 60.0f}, {200, 56});
                t->text =
                    l == 0 ? fmt::format("LV.{}", p % 8 + 1) : fmt::format("Rival {} {}", p, l);
                t->effect = l == 0 ? TextEffect::Outline : TextEffect::Shadow;
                if (l == 1) ticking.push_back(t);
            }
            image(panel, "bar", "pill", ImageType::Sliced, {20, 20}, {200, 24});
            Image* fill = image(panel, "fill", "pill", ImageType::Filled, {20, 20}, {200, 24});
            fill->fillMethod = FillMethod::Horizontal;
            fill->fillAmount = 0.3f + 0.03f * p;
            for (int k = 0; k < 5; ++k)
                image(panel, "pip", "circle", ImageType::Simple, {20.0f + k * 40, 60}, {28, 28});
        }
        // The experience ring, gold counter, timer, big countdown and a pause button.
        Image* ring = image(canvas, "ring", "ring", ImageType::Filled, {440, 1500}, {200, 200});
        ring->fillAmount = 0.47f;
        image(canvas, "pause", "panel_rounded_small", ImageType::Sliced, {960, 1800}, {100, 100})
            ->gameObject()
            .addComponent<Button>();
        while (labels < 60) {
            Text* t = text(canvas, fmt::format("hud{}", labels), {40, 1880.0f - labels * 4.0f},
                           {400, 60});
            t->text = fmt::format("+ {}", labels * 7);
            t->fontSize = 44;
            t->effect = TextEffect::Outline;
            if (labels % 10 == 0) ticking.push_back(t);
        }
        while (elements < 300)
            image(canvas, "marker", "icon_arrow", ImageType::Simple, {float(elements % 1000), 1000},
                  {48, 48});
        engine.runFrame(1.0f / 60.0f);  // bakes the glyphs once
    }

    GameObject* rect(GameObject* parent, const std::string& name, Vec2 position, Vec2 size) {
        GameObject* o = engine::createObject(name, parent);
        auto* rt = o->addComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = rt->pivot = Vec2(0.0f);
        rt->anchoredPosition = position;
        rt->sizeDelta = size;
        return o;
    }
    Image* image(GameObject* parent, const char* name, const char* sprite, ImageType type,
                 Vec2 position, Vec2 size) {
        auto* img = rect(parent, name, position, size)->addComponent<Image>();
        img->sprite = sprite;
        img->type = type;
        ++elements;
        return img;
    }
    Text* text(GameObject* parent, const std::string& name, Vec2 position, Vec2 size) {
        auto* t = rect(parent, name, position, size)->addComponent<Text>();
        t->fontSize = 36;
        t->alignment = TextAnchor::MiddleLeft;
        ++elements;
        ++labels;
        return t;
    }
};

// Layout plus draw list, as endFrame does it, with the timer-like labels changing.
void BM_HudDrawList(benchmark::State& state) {
    Hud hud;
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (Text* t : hud.ticking)
            t->text = fmt::format("{:02}:{:02}", frame / 60 % 60, frame % 60);
        hud.ui->rebuildDrawList();
        benchmark::DoNotOptimize(hud.ui->drawList().vertices.data());
    }
    state.counters["elements"] = hud.elements;
    state.counters["labels"] = hud.labels;
    state.counters["vertices"] = hud.ui->stats().vertices;
    state.counters["commands"] = hud.ui->stats().commands;
}
BENCHMARK(BM_HudDrawList)->Unit(benchmark::kMicrosecond);

// The whole UI share of a frame: the pointer pass (a second layout) and the draw list.
void BM_HudFrame(benchmark::State& state) {
    Hud hud;
    for (auto _ : state) {
        hud.engine.runFrame(1.0f / 60.0f);
        benchmark::DoNotOptimize(hud.ui->drawList().vertices.data());
    }
}
BENCHMARK(BM_HudFrame)->Unit(benchmark::kMicrosecond);

// Shaping one driver name, bidi and fallback faces included: what a label costs the
// frame its text changes (text that does not change is never shaped again).
void BM_ShapeName(benchmark::State& state) {
    static const char* const kNames[] = {"Ann Li",
                                         "محمد علي",
                                         "דוד כהן",
                                         "अनिल कुमार",
                                         "さくら 山田",
                                         "สมชาย",
                                         "Zoe\u0308 \U0001F600"};
    engine::Engine engine;
    UiSystem& ui = UiSystem::install(engine);
    Font& font = ui.fonts().font(FontStyle::Normal);
    const std::string name = kNames[state.range(0)];
    ShapedText shaped;
    shapeText(font, name, shaped);  // loads the faces the name needs
    for (auto _ : state) {
        shapeText(font, name, shaped);
        benchmark::DoNotOptimize(shaped.runs.data());
    }
    state.SetLabel(name);
}
BENCHMARK(BM_ShapeName)->DenseRange(0, 6)->Unit(benchmark::kMicrosecond);

// The fonts from nothing to a first label laid out and baked, in a fresh UI: a Latin
// label needs the UI face alone; an emoji name opens the fallback chain up to the
// colour face and scales its pictures into the colour atlas. ("faces": faces open
// after it.) The system's font configuration is loaded once per process, before.
void BM_FirstLabel(benchmark::State& state) {
    const std::string text = state.range(0) == 0 ? "PLAY" : "Ana \U0001F697\U0001F525";
    std::size_t faces = 0;
    for (auto _ : state) {
        engine::Engine engine;
        UiSystem& ui = UiSystem::install(engine);
        Font& font = ui.fonts().font(FontStyle::Normal);
        TextLayout layout;
        layoutText(font, text, {60, {900, 100}, TextAnchor::MiddleCenter, false}, layout);
        benchmark::DoNotOptimize(layout.glyphs.data());
        faces = font.faceCount();
    }
    state.counters["faces"] = static_cast<double>(faces);
    state.SetLabel(text);
}
BENCHMARK(BM_FirstLabel)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);

// The UI as start-up makes it without a window: the atlas with every picture of the
// library and the menus' own pictures in place, none of them painted ("painted"
// counts the library's pictures drawn, and stays 0).
void BM_UiStart(benchmark::State& state) {
    registerGameIcons();
    UiSystem::Options headless;
    headless.drawEachFrame = false;
    for (auto _ : state) {
        engine::Engine engine;
        UiSystem& ui = UiSystem::install(engine, headless);
        MenuArt::ensure();
        benchmark::DoNotOptimize(ui.sprites().find("skin0"));
    }
    int painted = 0;
    for (const std::string& name : SpriteLibrary::names())
        painted += SpriteLibrary::drawn(name) ? 1 : 0;
    state.counters["pictures"] = static_cast<double>(SpriteLibrary::names().size());
    state.counters["painted"] = painted;
}
BENCHMARK(BM_UiStart)->Unit(benchmark::kMicrosecond);

}  // namespace
