// Rival cars: the close chase, the car-against-car rule, the random point of the
// walkable mesh, the model a rival shows and the names rivals drive under.

#include <algorithm>
#include <set>

#include "tests/game/FreshGame.h"
#include "tests/game/world/RivalFixture.h"

using engine::GameObject;
using engine::Vec3;

namespace rivaltest {
namespace {

float flatDistance(Vec3 a, Vec3 b) {
    return glm::length(engine::Vec2(a.x - b.x, a.z - b.z));
}

// ---- the close chase ------------------------------------------------------------------

struct ChaseCase {
    const char* what;
    float distance;
    int rivalLevel;
    int playerLevel;
    bool chases;
};

class ChaseTest : public RivalFixture, public ::testing::WithParamInterface<ChaseCase> {};

TEST_P(ChaseTest, AStrongerRivalNearerThanTwentyFollowsThePlayersCar) {
    const ChaseCase& c = GetParam();
    playerLevel = c.playerLevel;
    playerAt = {c.distance, 0, 0};
    cars = {rival({0, 0, 0}, c.rivalLevel)};
    load();
    EXPECT_EQ(ai(0)->zhuizhu, c.chases);

    seconds(0.3f);
    const bool followsPlayer =
        flatDistance(agent(0)->destination(), playerCar()->transform().position()) < 0.1f;
    EXPECT_EQ(followsPlayer, c.chases);

    // The chase re-aims every 0.2 s at where the player's car is now (at the same
    // distance, so the condition holds as before).
    playerCar()->transform().setPosition({0, 0, c.distance});
    seconds(0.25f);
    EXPECT_EQ(flatDistance(agent(0)->destination(), playerCar()->transform().position()) < 0.1f,
              c.chases);
}

INSTANTIATE_TEST_SUITE_P(Boundary, ChaseTest,
                         ::testing::Values(ChaseCase{"just inside", 19.9f, 3, 2, true},
                                           ChaseCase{"exactly twenty", 20.0f, 3, 2, false},
                                           ChaseCase{"equal levels", 19.9f, 2, 2, false},
                                           ChaseCase{"weaker rival", 10.0f, 2, 3, false}),
                         [](const auto& info) {
                             std::string n = info.param.what;
                             std::replace(n.begin(), n.end(), ' ', '_');
                             return n;
                         });

// ---- the car-against-car rule ---------------------------------------------------------

struct RuleCase {
    const char* what;
    int playerLevel;
    CarSpec other;
    bool otherDestroyed;
    bool playerDies;
    bool warning;
    bool playerSetBack;
};

using RuleTest = RivalFixture;

TEST_F(RuleTest, TheHigherLevelWinsEqualLevelsDestroyNothingAndOtherCarsWarn) {
    CarSpec parked = rival({0, 0, 3}, 1);
    parked.name = "parked";
    parked.ai = false;
    const RuleCase table[] = {
        {"player wins", 3, rival({0, 0, 3}, 2), true, false, false, true},
        {"player dies", 3, rival({0, 0, 3}, 4), false, true, false, false},
        {"equal levels", 2, rival({0, 0, 3}, 2), false, false, false, false},
        {"bump into a car that is no rival", 1, parked, false, false, true, true},
    };
    for (const RuleCase& c : table) {
        SCOPED_TRACE(c.what);
        testsupport::freshRecord();
        playerLevel = c.playerLevel;
        cars = {c.other};
        const int crunchesBefore = audio->playCount("crunch");
        const int impactsBefore = engine::Haptics::mediumCount();
        load();
        seconds(0.2f);

        GameObject* other = car(0);
        const GameObject* layer = engine::find("Canvas/warningpar", true);
        const bool destroyed = c.other.ai && ai(0)->dying();
        EXPECT_EQ(destroyed, c.otherDestroyed);
        EXPECT_EQ(destroyed, !other->activeSelf());
        EXPECT_EQ(playerCar()->getComponent<PlayerC>()->isdead, c.playerDies);
        EXPECT_EQ(Playerinfo::Instance().killcars, c.otherDestroyed ? 1 : 0);
        ASSERT_EQ(layer->childCount(), c.warning ? 1u : 0u);
        if (c.warning) {
            // It pops up at (0, 590) and rises from there.
            const Vec3 at = layer->child(0)->transform().localPosition();
            EXPECT_EQ(at.x, 0.0f);
            EXPECT_GE(at.y, 590.0f);
            EXPECT_LT(at.y, 680.0f);
        }
        EXPECT_NEAR(playerCar()->transform().position().z, c.playerSetBack ? -3.0f : 0.0f, 1e-4f);
        const bool bumped = c.otherDestroyed || c.warning;
        EXPECT_EQ(engine::Haptics::mediumCount() - impactsBefore, bumped ? 1 : 0);
        EXPECT_EQ(audio->playCount("crunch") - crunchesBefore, bumped ? 1 : 0);
    }
}

TEST_F(RuleTest, ARammedRivalIsCreditedToTheWinnerThenExplodesAndIsGone) {
    Playerinfo::Instance().earning = 3;
    playerLevel = 3;
    cars = {rival({0, 0, 3}, 2)};
    struct Raise {
        GameObject* go;
        int num;
        GameObject* deadgo;
    };
    std::vector<Raise> raised;
    Carinfo::dead.add(
        [&](GameObject* go, int num, GameObject* deadgo) {
            raised.push_back({go, num, deadgo});
        },
        this);
    load();
    // Nothing happens until the first physics step has found the contact.
    for (int i = 0; i < 10 && !ai(0)->dying(); ++i)
        frames(1);
    ASSERT_TRUE(ai(0)->dying());

    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].go, playerCar());
    EXPECT_EQ(raised[0].num, 20);
    EXPECT_EQ(raised[0].deadgo, car(0));
    // 20 x 1.06, truncated.
    EXPECT_EQ(playerCar()->getComponent<Carinfo>()->exp, 21);
    // The wreck flies under physics.
    EXPECT_FALSE(car(0)->getComponent<engine::BoxCollider>()->enabled());
    EXPECT_FALSE(car(0)->getComponent<engine::Rigidbody>()->isKinematic);
    EXPECT_TRUE(car(0)->activeSelf());

    seconds(0.12f);
    EXPECT_FALSE(car(0)->activeSelf());
    const GameObject* boom = engine::find("baozha");
    ASSERT_NE(boom, nullptr);
    EXPECT_FLOAT_EQ(boom->transform().position().y, 1.0f);
    EXPECT_NEAR(flatDistance(boom->transform().position(), car(0)->transform().position()), 0.0f,
                1e-3f);
    // The wreck flew away from the car that rammed it.
    EXPECT_GT(car(0)->transform().position().z, 3.0f);
    EXPECT_TRUE(engine::find("Main Cameraobj/Main Camera")->getComponent<ShakeCamera>()->enabled());
    EXPECT_EQ(eng->routines().countFor(ai(0)), 0u);
}

TEST_F(RuleTest, AStrongerRivalDestroysAWeakerOneAndGainsItsTwenty) {
    playerAt = {30, 0, 0};
    cars = {rival({0, 0, 0}, 3), rival({0, 0, 3}, 2)};
    load();
    seconds(0.2f);
    EXPECT_FALSE(ai(0)->dying());
    EXPECT_TRUE(ai(1)->dying());
    // The trickle of a rival at difficulty 0 is below 3 a second.
    EXPECT_GE(stats(0)->exp, 20);
    EXPECT_LT(stats(0)->exp, 23);
    EXPECT_EQ(Playerinfo::Instance().killcars, 0);
}

// ---- a random point of the walkable mesh ----------------------------------------------

TEST(RandomPointTest, AnyPositionOfTheIndexListButTheLastThreeCanStartTheCorners) {
    // Two triangles far apart: (v0 v1 v2) near the origin and (v3 v4 v5) out at x 100
    // to 200. Positions 1 and 2 of the index list mix corners of both; position 3,
    // the second triangle's own first corner, is never drawn, so nothing lands beyond
    // x 100, where only v5 reaches.
    engine::NavMeshTriangulation mesh;
    mesh.vertices = {{0, 0, 0}, {10, 0, 0}, {0, 0, 10}, {100, 0, 0}, {100, 0, 10}, {200, 0, 0}};
    mesh.indices = {0, 1, 2, 3, 4, 5};
    engine::Random rng(42);
    int firstTriangle = 0, mixed = 0;
    for (int i = 0; i < 2000; ++i) {
        Vec3 p;
        ASSERT_TRUE(CarAi::randomPointOn(mesh, rng, p));
        ASSERT_LE(p.x, 100.0f + 1e-3f);
        if (p.x <= 10.0f && p.z <= 10.0f - p.x + 1e-3f)
            ++firstTriangle;
        else
            ++mixed;
    }
    EXPECT_GT(firstTriangle, 0);
    EXPECT_GT(mixed, 600);

    // The draws come in the order t, u, v: P = A + (B - A) u, then P + (C - P) v.
    engine::Random replay(7), drawn(7);
    const int t = replay.range(0, 3);
    const float u = replay.value();
    const float v = replay.value();
    const Vec3 a = mesh.vertices[mesh.indices[t]], b = mesh.vertices[mesh.indices[t + 1]],
               c = mesh.vertices[mesh.indices[t + 2]];
    const Vec3 onAb = a + (b - a) * u;
    Vec3 got;
    ASSERT_TRUE(CarAi::randomPointOn(mesh, drawn, got));
    EXPECT_EQ(got, onAb + (c - onAb) * v);

    // Too short a list to hold a triangle gives no point.
    mesh.indices = {0, 1};
    EXPECT_FALSE(CarAi::randomPointOn(mesh, rng, got));
}

// ---- the model a rival shows ----------------------------------------------------------

using ModelTest = RivalFixture;

TEST_F(ModelTest, TheLastOfSeveralModelsIsNeverShown) {
    ground = {slab({0, 0, 0}, 200)};
    playerAt = {0, 0, -90};
    for (int i = 0; i < 30; ++i)
        cars.push_back(rival({-90.0f + 6.0f * static_cast<float>(i), 0, 0}));
    for (CarSpec& c : cars)
        c.models = 4;
    cars.push_back(rival({0, 0, 40}));
    cars.back().models = 1;
    load();

    std::set<int> shown;
    for (std::size_t i = 0; i < 30; ++i) {
        const GameObject* models = car(i)->findChild("carlist");
        int count = 0;
        for (int m = 0; m < 4; ++m)
            if (models->child(static_cast<std::size_t>(m))->activeSelf()) {
                ++count;
                shown.insert(m);
            }
        EXPECT_EQ(count, 1) << "rival " << i;
    }
    EXPECT_EQ(shown, (std::set<int>{0, 1, 2}));
    EXPECT_TRUE(car(30)->findChild("carlist")->child(0)->activeSelf());
}

// ---- driver names ---------------------------------------------------------------------

struct NameCase {
    const char* what;
    std::vector<std::string> pool;
    int rivals;
    std::multiset<std::string> fromPool;  // the names expected out of the pool
};

using NameTest = RivalFixture;

TEST_F(NameTest, RivalsUseUpThePoolThenTakeFallbackNamesNoOtherCarHas) {
    const NameCase table[] = {
        {"five names, five rivals",
         {"Ann", "Bea", "Cid", "Dot", "Eve"},
         5,
         {"Ann", "Bea", "Cid", "Dot", "Eve"}},
        {"a name listed twice", {"Ann", "Ann"}, 2, {"Ann", "Ann"}},
        {"no loading panel", {}, 7, {}},
        {"pool runs out", {"Ann"}, 3, {"Ann"}},
        {"more rivals than fun names", {}, 20, {}},
    };
    const std::set<std::string_view> fallback(CarAi::kFallbackNames.begin(),
                                              CarAi::kFallbackNames.end());
    for (const NameCase& c : table) {
        SCOPED_TRACE(c.what);
        testsupport::freshRecord();
        Playerinfo::Instance().EnemyName = c.pool;
        ground = {slab({0, 0, 0}, 200)};
        playerAt = {0, 0, -90};
        cars.clear();
        for (int i = 0; i < c.rivals; ++i)
            cars.push_back(rival({-90.0f + 9.0f * static_cast<float>(i), 0, 0}));
        load();

        EXPECT_TRUE(Playerinfo::Instance().EnemyName.empty());
        std::multiset<std::string> pooled;
        std::set<std::string> others;
        for (std::size_t i = 0; i < static_cast<std::size_t>(c.rivals); ++i) {
            const std::string& name = stats(i)->name;
            ASSERT_FALSE(name.empty());
            if (std::find(c.pool.begin(), c.pool.end(), name) != c.pool.end()) {
                pooled.insert(name);
                continue;
            }
            EXPECT_TRUE(others.insert(name).second) << name << " is driven twice";
            // Past the list, a fun name comes round again with a number.
            const std::string base = name.substr(0, name.find_last_of(' '));
            EXPECT_TRUE(fallback.contains(name) || fallback.contains(base)) << name;
        }
        EXPECT_EQ(pooled, c.fromPool);
    }
}

// ---- an unreachable wandering point ---------------------------------------------------

using WanderTest = RivalFixture;

TEST_F(WanderTest, AnUnreachablePointIsLoggedAndTheRivalDrivesOn) {
    // Two islands: the rival's and one it cannot drive to.
    ground = {slab({0, 0, 0}, 40), slab({80, 0, 0}, 40)};
    playerAt = {-15, 0, -15};
    cars = {rival({0, 0, 0})};
    cars[0].speed = 5;
    load();
    ai(0)->targetpos = {80, 0, 0};
    (void)engine::Log::takeCaptured();
    seconds(2.1f);
    const auto lines = engine::Log::takeCaptured();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.starts_with("warning [rivals] Enemyarr/Enemy") &&
               l.find("no path") != std::string::npos;
    }));

    // The routine carries on: the next step heads for a point it can reach.
    ai(0)->targetpos = {10, 0, 10};
    seconds(2.0f);
    EXPECT_LT(flatDistance(agent(0)->destination(), {10, 0, 10}), 0.1f);
    EXPECT_TRUE(agent(0)->hasPath());
}

}  // namespace
}  // namespace rivaltest
