// The rivals' off-screen markers in the real match: they tell how each rival compares
// with the player's car by the labels' colours and by a chevron (so colour is never
// the only sign), and they stay readable: spread along the screen edge instead of
// piling up, clear of the HUD's top strip and of the banner, arrows on the screen.

#include <gtest/gtest.h>

#include "engine/sdk/AdScreen.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiQueries.h"
#include "game/match/Carinfo.h"
#include "game/match/FirstMatchHint.h"
#include "game/match/MarkerSpacing.h"
#include "game/match/sign.h"
#include "game/scenes/MatchHud.h"
#include "tests/game/scenes/MatchFixture.h"

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

namespace {

// ---- the spreading rule on its own ------------------------------------------------------

constexpr Vec2 kCentre{540, 960};
constexpr MarkerSpacing::Frame kFrame{100, 980, 270, 1560};
constexpr float kGap = 112.0f;

void expectApart(const std::vector<Vec2>& at, float gap) {
    for (std::size_t i = 0; i < at.size(); ++i)
        for (std::size_t j = i + 1; j < at.size(); ++j)
            EXPECT_GE(glm::length(at[i] - at[j]), gap - 0.01f) << "markers " << i << " and " << j;
}
void expectOnFrame(const std::vector<Vec2>& at) {
    for (const Vec2 p : at) {
        EXPECT_TRUE(p.x >= kFrame.left - 0.01f && p.x <= kFrame.right + 0.01f &&
                    p.y >= kFrame.bottom - 0.01f && p.y <= kFrame.top + 0.01f)
            << p.x << ", " << p.y;
        const bool onEdge =
            std::abs(p.x - kFrame.left) < 0.01f || std::abs(p.x - kFrame.right) < 0.01f ||
            std::abs(p.y - kFrame.bottom) < 0.01f || std::abs(p.y - kFrame.top) < 0.01f;
        EXPECT_TRUE(onEdge) << p.x << ", " << p.y;
    }
}

TEST(MarkerSpreadTest, MarkersWantingOnePlaceAreSpacedAlongTheEdgeAroundIt) {
    // Five cars off the right edge at mid height: each marker's own place, 50 px in.
    const std::vector<Vec2> wanted(5, Vec2(1030, 960));
    const std::vector<Vec2> at = MarkerSpacing::spread(wanted, kCentre, kFrame, kGap);
    expectOnFrame(at);
    expectApart(at, kGap);
    float mean = 0.0f;
    for (const Vec2 p : at) {
        EXPECT_FLOAT_EQ(p.x, kFrame.right);
        mean += p.y / 5.0f;
    }
    EXPECT_NEAR(mean, 960.0f, 0.5f) << "spread evenly round the place they wanted";
    EXPECT_NEAR(at[4].y - at[0].y, 4 * kGap, 0.5f) << "packed no wider than needed";
}

TEST(MarkerSpreadTest, TheSpreadKeepsOrderIsolatedMarkersAndCorners) {
    struct Case {
        const char* what;
        std::vector<Vec2> wanted;
    };
    const Case cases[] = {
        {"a lone marker stays on its line", {{1030, 1400}}},
        {"two far apart do not move", {{1030, 700}, {50, 1200}}},
        {"a crowd round the top right corner",
         {{1030, 1860}, {1000, 1870}, {1030, 1800}, {900, 1870}}},
        {"a ring of twelve", {}},
        {"more than the frame has room for", std::vector<Vec2>(40, Vec2(540, 1870))},
    };
    for (Case c : cases) {
        SCOPED_TRACE(c.what);
        if (c.wanted.empty())
            for (int i = 0; i < 12; ++i) {
                const float a = glm::radians(30.0f * static_cast<float>(i) + 7.0f);
                c.wanted.push_back(kCentre + Vec2(std::cos(a), std::sin(a)) * 2000.0f);
            }
        const std::vector<Vec2> at = MarkerSpacing::spread(c.wanted, kCentre, kFrame, kGap);
        ASSERT_EQ(at.size(), c.wanted.size());
        expectOnFrame(at);
        // Beyond what the frame holds they share it evenly, wherever that puts them.
        if (c.wanted.size() >= 20) continue;
        expectApart(at, kGap);
        // Each marker still points the way of its car: its direction from the centre
        // turns by less than a quarter turn (none at all when nothing is in its way).
        for (std::size_t i = 0; i < at.size(); ++i) {
            const Vec2 a = glm::normalize(at[i] - kCentre),
                       w = glm::normalize(c.wanted[i] - kCentre);
            EXPECT_GT(glm::dot(a, w), 0.0f) << "marker " << i;
            if (c.wanted.size() <= 2) {
                EXPECT_NEAR(glm::dot(a, w), 1.0f, 1e-4f) << "marker " << i;
            }
        }
    }
}

// ---- the markers of the match -----------------------------------------------------------

class MarkerTest : public MatchFixture {
protected:
    void SetUp() override {
        MatchFixture::SetUp();
        startMatch();
        car = engine::find("player");
        car->transform().setPosition({0, 0, 0});
        rivals = engine::find("Enemyarr");
        frames(30);  // the camera catches up with the car
    }
    GameObject& rival(std::size_t i) const { return *rivals->child(i); }
    sign& markerOf(const GameObject& r) const {
        for (const auto& m : engine::find("hud/signlist")->children())
            if (auto* s = m->getComponent<sign>(); s && s->target.get() == &r) return *s;
        ADD_FAILURE() << "no marker for " << r.path();
        return *engine::find("hud/signlist")->child(0)->getComponent<sign>();
    }
    static Vec2 screenAt(const sign& s) {
        return *engine::ui::screenCenter(*s.gameObject().getComponent<engine::ui::RectTransform>());
    }
    // Puts the rivals at `spots` (world, round the car) for one frame.
    void place(const std::vector<Vec3>& spots) {
        for (std::size_t i = 0; i < spots.size(); ++i)
            rival(i).transform().setPosition(car->transform().position() + spots[i]);
        frames(1);
    }

    GameObject* car = nullptr;
    GameObject* rivals = nullptr;
};

TEST_F(MarkerTest, ColourAndChevronTellTheRivalsStandingAgainstThePlayersCar) {
    car->getComponent<Carinfo>()->level = 3;
    struct Case {
        int level;
        Vec4 color;
        bool chevron;
        float turn;  // the chevron's turn: 0 points up, 180 down
    };
    const Case cases[] = {
        {4, {1, 0, 0, 1}, true, 0.0f},    // stronger: red, chevron up
        {3, {1, 1, 1, 1}, false, 0.0f},   // equal: white, no chevron
        {2, {0, 1, 0, 1}, true, 180.0f},  // weaker: green, chevron down
    };
    sign& marker = markerOf(rival(0));
    GameObject* chevron = marker.chevron.get();
    ASSERT_NE(chevron, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        rival(0).getComponent<Carinfo>()->level = c.level;
        place({{60, 0, 0}});
        ASSERT_TRUE(marker.offScreen());
        EXPECT_EQ(marker.text->text, fmt::format("LV{}", c.level));
        EXPECT_EQ(marker.text->color, c.color);
        ASSERT_EQ(marker.tinted.size(), 3u) << "chevron, rim and arrow";
        for (const auto& g : marker.tinted)
            EXPECT_EQ(g->color, c.color) << g->gameObject().name();
        EXPECT_EQ(chevron->activeInHierarchy(), c.chevron);
        if (c.chevron) {
            for (const char* part : {"cue", "rim"}) {
                GameObject* shape = chevron->findChild(part);
                ASSERT_NE(shape, nullptr) << part;
                EXPECT_EQ(shape->getComponent<engine::ui::Image>()->sprite, "icon_chevron");
            }
            // Upright on the screen whatever way the marker turns toward its car.
            EXPECT_NEAR(std::remainder(chevron->transform().eulerAngles().z - c.turn, 360.0f), 0.0f,
                        0.01f);
        }
    }
}

TEST_F(MarkerTest, MarkersPointingOneWayAreSpacedAndKeepOutOfTheHudStrip) {
    const auto* spacing = engine::find("hud/signlist")->getComponent<MarkerSpacing>();
    ASSERT_NE(spacing, nullptr);
    const float topLimit = engine::kReferenceHeight - kHudTopStrip;
    struct Case {
        const char* what;
        Vec3 first, step;
    };
    const Case cases[] = {
        {"far ahead, off the top", {-9, 0, 150}, {3, 0, 0}},
        {"off to the right", {90, 0, -3}, {0, 0, 1}},
        {"behind, off the bottom over the banner", {-3, 0, -150}, {1, 0, 0}},
        {"off the top left corner", {-60, 0, 60}, {2, 0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Vec3> spots;
        for (std::size_t i = 0; i < rivals->childCount(); ++i)
            spots.push_back(c.first + c.step * static_cast<float>(i));
        place(spots);
        std::vector<Vec2> at;
        for (std::size_t i = 0; i < rivals->childCount(); ++i) {
            const sign& m = markerOf(rival(i));
            ASSERT_TRUE(m.offScreen()) << "rival " << i;
            at.push_back(screenAt(m));
        }
        expectApart(at, spacing->gap);
        for (const Vec2 p : at) {
            // The whole marker, its arrow included, on the screen and out of the strips.
            EXPECT_LE(p.y + spacing->reach, topLimit) << p.x << ", " << p.y;
            EXPECT_GE(p.y - spacing->reach, engine::AdScreen::kBannerHeight) << p.x << ", " << p.y;
            EXPECT_GE(p.x - spacing->reach, 0.0f);
            EXPECT_LE(p.x + spacing->reach, engine::kReferenceWidth);
        }
    }
}

TEST_F(MarkerTest, MarkersKeepAboveTheFirstMatchHintWhileItShows) {
    GameObject* hint = engine::find("Canvas/howtoplay");
    ASSERT_NE(hint, nullptr);
    ASSERT_TRUE(hint->activeInHierarchy()) << "a first match shows the hint";
    const auto* spacing = engine::find("hud/signlist")->getComponent<MarkerSpacing>();
    auto* panel = hint->getComponent<engine::ui::RectTransform>();
    ASSERT_TRUE(panel->refresh());
    const float hintTop = panel->screenRect().max.y;
    EXPECT_GT(hintTop, engine::AdScreen::kBannerHeight + 300.0f);
    // Rivals behind the car and off to its lower left: their markers want the bottom
    // and the left edge low down, where the hint is.
    std::vector<Vec3> spots;
    for (std::size_t i = 0; i < rivals->childCount(); ++i)
        spots.push_back(Vec3(-20.0f - 12.0f * static_cast<float>(i), 0, -150));
    const auto lowest = [&] {
        place(spots);
        float y = engine::kReferenceHeight;
        for (std::size_t i = 0; i < rivals->childCount(); ++i) {
            const sign& m = markerOf(rival(i));
            EXPECT_TRUE(m.offScreen()) << "rival " << i;
            y = std::min(y, screenAt(m).y - spacing->reach);
        }
        return y;
    };
    EXPECT_GE(lowest(), hintTop);
    hint->getComponent<FirstMatchHint>()->done();
    EXPECT_LT(lowest(), hintTop) << "once the hint is gone they may go lower";
}

}  // namespace
