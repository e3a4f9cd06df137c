// Merging draw commands: a command joins an earlier one of its texture only past
// commands that do not overlap it, so the picture cannot change.

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <tuple>
#include <vector>

#include "engine/ui/UiBatches.h"

namespace {

using engine::Vec2;
using engine::ui::UiDrawCommand;
using engine::ui::UiDrawList;
using engine::ui::UiTexture;

UiTexture g_a, g_b, g_c;

// Appends an axis-aligned quad as its own command (what the UI emits for elements of
// alternating textures).
void quad(UiDrawList& list, const UiTexture* texture, Vec2 lo, Vec2 hi) {
    const auto base = static_cast<std::uint32_t>(list.vertices.size());
    for (const Vec2 p : {lo, Vec2(lo.x, hi.y), hi, Vec2(hi.x, lo.y)})
        list.vertices.push_back({p, Vec2(0.0f), 0xffffffffu});
    list.commands.push_back({texture, static_cast<std::uint32_t>(list.indices.size()), 6});
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
        list.indices.push_back(base + i);
}

// The quads (by first vertex / 4) in drawing order, and each one's texture.
std::vector<std::uint32_t> quadOrder(const UiDrawList& list) {
    std::vector<std::uint32_t> out;
    for (std::size_t i = 0; i < list.indices.size(); i += 6)
        out.push_back(list.indices[i] / 4);
    return out;
}

TEST(UiBatches, CommandsJoinTheirTexturePastOnlyWhatTheyDoNotOverlap) {
    struct Case {
        const char* what;
        // Quads: texture and box; the expected quad order and command count after.
        std::vector<std::tuple<const UiTexture*, Vec2, Vec2>> quads;
        std::vector<std::uint32_t> order;
        std::size_t commands;
    };
    const Case cases[] = {
        {"apart: the second A joins the first",
         {{&g_a, {0, 0}, {10, 10}}, {&g_b, {20, 0}, {30, 10}}, {&g_a, {40, 0}, {50, 10}}},
         {0, 2, 1},
         2},
        {"the second A lies on B: no move",
         {{&g_a, {0, 0}, {10, 10}}, {&g_b, {20, 0}, {30, 10}}, {&g_a, {25, 5}, {35, 15}}},
         {0, 1, 2},
         3},
        {"boxes that only touch count as overlapping",
         {{&g_a, {0, 0}, {10, 10}}, {&g_b, {20, 0}, {30, 10}}, {&g_a, {30, 0}, {40, 10}}},
         {0, 1, 2},
         3},
        {"the last A lies on C: behind it, a command of its own",
         {{&g_a, {0, 0}, {10, 10}},
          {&g_c, {100, 0}, {110, 10}},
          {&g_a, {200, 0}, {210, 10}},
          {&g_b, {300, 0}, {310, 10}},
          {&g_a, {105, 5}, {115, 15}}},
         {0, 2, 1, 3, 4},
         4},
        {"joins the latest A it can reach",
         {{&g_a, {0, 0}, {10, 10}},
          {&g_b, {20, 0}, {30, 10}},
          {&g_a, {25, 5}, {35, 15}},
          {&g_c, {100, 0}, {110, 10}},
          {&g_a, {200, 0}, {210, 10}}},
         {0, 1, 2, 4, 3},
         4},
        {"an alternating row merges into two",
         {{&g_a, {0, 0}, {10, 10}},
          {&g_b, {20, 0}, {30, 10}},
          {&g_a, {40, 0}, {50, 10}},
          {&g_b, {60, 0}, {70, 10}},
          {&g_a, {80, 0}, {90, 10}}},
         {0, 2, 4, 1, 3},
         2},
    };
    for (const Case& c : cases) {
        UiDrawList list;
        for (const auto& [texture, lo, hi] : c.quads)
            quad(list, texture, lo, hi);
        engine::ui::batchDrawList(list);
        EXPECT_EQ(quadOrder(list), c.order) << c.what;
        EXPECT_EQ(list.commands.size(), c.commands) << c.what;
        // Commands cover the indices end to end, each with one texture.
        std::uint32_t next = 0;
        for (const UiDrawCommand& cmd : list.commands) {
            EXPECT_EQ(cmd.firstIndex, next) << c.what;
            for (std::uint32_t i = cmd.firstIndex; i < cmd.firstIndex + cmd.indexCount; i += 6)
                EXPECT_EQ(std::get<0>(c.quads[list.indices[i] / 4]), cmd.texture) << c.what;
            next += cmd.indexCount;
        }
        EXPECT_EQ(next, list.indices.size()) << c.what;
    }
}

// A busy screen of random quads: every pair that overlaps is still drawn in its first
// order, every quad is still drawn once, and there are fewer commands.
TEST(UiBatches, OverlappingQuadsKeepTheirOrderOnABusyScreen) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> x(0.0f, 1000.0f), side(5.0f, 120.0f);
    const UiTexture* textures[] = {&g_a, &g_b, &g_c, nullptr};
    UiDrawList list;
    std::vector<std::pair<Vec2, Vec2>> boxes;
    for (int i = 0; i < 300; ++i) {
        const Vec2 lo(x(random), x(random));
        const Vec2 hi = lo + Vec2(side(random), side(random));
        quad(list, textures[random() % 4], lo, hi);
        boxes.emplace_back(lo, hi);
    }
    const std::size_t before = list.commands.size();
    engine::ui::batchDrawList(list);
    EXPECT_LT(list.commands.size(), before);
    const std::vector<std::uint32_t> order = quadOrder(list);
    ASSERT_EQ(order.size(), boxes.size());
    std::map<std::uint32_t, std::size_t> position;
    for (std::size_t i = 0; i < order.size(); ++i)
        position[order[i]] = i;
    ASSERT_EQ(position.size(), boxes.size());
    for (std::uint32_t p = 0; p < boxes.size(); ++p)
        for (std::uint32_t q = p + 1; q < boxes.size(); ++q) {
            const bool overlap =
                boxes[p].first.x <= boxes[q].second.x && boxes[q].first.x <= boxes[p].second.x &&
                boxes[p].first.y <= boxes[q].second.y && boxes[q].first.y <= boxes[p].second.y;
            if (overlap) {
                EXPECT_LT(position[p], position[q]) << p << " under " << q;
            }
        }
}

}  // namespace
