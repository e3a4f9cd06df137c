#pragma once
// A headless engine with input and the UI, and shortcuts for building small screens.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiQueries.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/Frames.h"

namespace uitest {

using engine::GameObject;
using engine::Vec2;
using engine::Vec4;
using namespace engine::ui;

inline constexpr float kFrame = 1.0f / 60.0f;

class UiFixture : public ::testing::Test {
protected:
    engine::Engine engine;
    engine::Input* input = &engine::Input::install(engine);
    UiSystem* ui = &UiSystem::install(engine);

    GameObject* makeCanvas(const char* name = "Canvas", int sortOrder = 0) {
        GameObject* o = engine::createObject(name);
        o->addComponent<RectTransform>();
        o->addComponent<Canvas>()->sortOrder = sortOrder;
        return o;
    }

    // A rectangle placed by its bottom-left corner from the parent's bottom-left corner.
    GameObject* makeRect(GameObject* parent, const char* name, Vec2 position, Vec2 size) {
        GameObject* o = engine::createObject(name, parent);
        auto* rt = o->addComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = rt->pivot = Vec2(0.0f);
        rt->anchoredPosition = position;
        rt->sizeDelta = size;
        return o;
    }

    Image* makeImage(GameObject* parent, const char* name, Vec2 position, Vec2 size,
                     Vec4 color = Vec4(1.0f)) {
        auto* img = makeRect(parent, name, position, size)->addComponent<Image>();
        img->color = color;
        return img;
    }

    // A button with its image; counts its clicks into `clicks`.
    Button* makeButton(GameObject* parent, const char* name, Vec2 position, Vec2 size,
                       int& clicks) {
        Image* img = makeImage(parent, name, position, size);
        img->sprite = "panel_rounded";
        img->type = ImageType::Sliced;
        auto* b = img->gameObject().addComponent<Button>();
        b->onClick.add([&clicks] { ++clicks; });
        return b;
    }

    void frame(int n = 1) { testsupport::frames(engine, n); }
    void press(Vec2 p) {
        input->pointerDown(p);
        frame();
    }
    void release(Vec2 p) {
        input->pointerUp(p);
        frame();
    }
    void tap(Vec2 p) {
        press(p);
        release(p);
    }
    // A key pressed for one frame and let go in the next.
    void key(const char* name) {
        input->key(name, true);
        frame();
        input->key(name, false);
        frame();
    }
};

}  // namespace uitest
