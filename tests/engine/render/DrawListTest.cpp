// The draw list holds the shown mesh renderers in the order they were shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderRegistry.h"

using namespace engine;

TEST(DrawList, ShowingAndHidingKeepsTheOrderOfShowing) {
    Engine engine;
    auto mesh = MeshBuilder().box(Vec3(1.0f)).build("cube");
    auto material = std::make_shared<Material>(Vec4(1.0f));
    std::vector<MeshRenderer*> renderers;
    std::vector<MeshRenderer*> expected;  // the list as it should be
    for (int i = 0; i < 40; ++i) {
        auto* r = engine.world().createObject("r")->addComponent<MeshRenderer>(mesh, material);
        renderers.push_back(r);
        expected.push_back(r);
    }
    const auto& list = renderLists(&engine.world()).meshRenderers;
    ASSERT_EQ(list, expected);

    // Objects and renderers switched off and on at random, as a crowd's come and go:
    // after each change the list is the expected one exactly.
    std::mt19937 rng(7);
    for (int step = 0; step < 400; ++step) {
        MeshRenderer* r = renderers[rng() % renderers.size()];
        const bool byObject = rng() % 2 == 0;
        const bool shown = std::find(expected.begin(), expected.end(), r) != expected.end();
        if (byObject)
            r->gameObject().setActive(!r->gameObject().activeSelf());
        else
            r->setEnabled(!r->enabled());
        const bool nowShown = r->isActiveAndEnabled();
        if (shown && !nowShown) std::erase(expected, r);
        if (!shown && nowShown) expected.push_back(r);
        ASSERT_EQ(list, expected) << "step " << step;
    }

    // A destroyed renderer leaves the list at the end of the frame; the rest keep
    // their places.
    MeshRenderer* gone = expected[expected.size() / 2];
    engine::destroy(&gone->gameObject());
    engine.runFrame(1.0f / 60.0f);
    std::erase(expected, gone);
    EXPECT_EQ(list, expected);
}
