// Agents: paths around obstacles, stop and resume, failures, teleports.

#include <cmath>

#include "engine/core/Log.h"
#include "tests/engine/nav/NavFixture.h"

namespace engine::test {
namespace {

float flatDistance(Vec3 a, Vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

class AgentTest : public NavFixture {};

// A wall across the middle of the arena: from (-10, 0) to (10, 0) the car has to go
// round one of its ends.
class WallArena : public AgentTest {
protected:
    void SetUp() override {
        ground({0, 0, 0}, 60, 60);
        building({0, 0, 0}, {2, 4, 40});
        build();
    }
};

TEST_F(WallArena, ReachesAPointBehindAnObstacleGoingRoundIt) {
    NavMeshAgent* car = agent({-10, 0, 0});
    ASSERT_TRUE(car->setDestination({10, 0, 0}));
    EXPECT_TRUE(car->hasPath());
    float widest = 0.0f;
    for (int i = 0; i < 60 * 30 && car->hasPath(); ++i) {
        frames(1);
        const Vec3 p = car->transform().position();
        widest = std::max(widest, std::abs(p.z));
        ASSERT_FALSE(std::abs(p.x) < 1.0f && std::abs(p.z) < 20.0f)
            << "drove through the wall at " << p.x << "," << p.z;
    }
    EXPECT_FALSE(car->hasPath());
    EXPECT_LT(flatDistance(car->transform().position(), {10, 0, 0}), 0.2f);
    EXPECT_GT(widest, 20.0f);  // round the end of the wall
    EXPECT_NEAR(car->transform().position().y, 0.0f, 0.05f);
    // It faces the way it drove (toward +x on the last stretch, roughly).
    EXPECT_GT(car->transform().forward().x, 0.0f);
}

TEST_F(WallArena, StopsAndResumes) {
    NavMeshAgent* car = agent({-10, 0, -25});
    ASSERT_TRUE(car->setDestination({10, 0, -25}));
    frames(30);
    const Vec3 moving = car->transform().position();
    EXPECT_GT(moving.x, -9.0f);

    car->setIsStopped(true);
    EXPECT_TRUE(car->isStopped());
    frames(60);
    EXPECT_EQ(car->transform().position(), moving);
    EXPECT_TRUE(car->hasPath());  // the destination is kept

    // A new destination set while stopped waits too.
    ASSERT_TRUE(car->setDestination({12, 0, -25}));
    frames(10);
    EXPECT_EQ(car->transform().position(), moving);

    car->setIsStopped(false);
    EXPECT_TRUE(runUntilArrived(car, 20));
    EXPECT_LT(flatDistance(car->transform().position(), {12, 0, -25}), 0.2f);
}

TEST_F(AgentTest, DestinationsThatCannotBeSetAreReportedNotFatal) {
    NavMeshAgent* car = agent({0, 0, 0});
    // No mesh yet.
    EXPECT_FALSE(car->setDestination({5, 0, 5}));
    EXPECT_EQ(car->lastPathError(), PathError::NoMesh);

    ground({0, 0, 0}, 40, 40);
    ground({100, 0, 0}, 40, 40);  // an island nobody can drive to
    build();
    struct Row {
        Vec3 target;
        PathError expected;
    };
    for (const Row& row :
         {Row{{100, 0, 0}, PathError::Unreachable}, Row{{500, 0, 500}, PathError::TargetOffMesh},
          Row{{0, 50, 0}, PathError::TargetOffMesh}, Row{{5, 0, 5}, PathError::None}}) {
        const bool ok = car->setDestination(row.target);
        EXPECT_EQ(ok, row.expected == PathError::None);
        EXPECT_EQ(car->lastPathError(), row.expected) << pathErrorText(car->lastPathError());
    }
    EXPECT_TRUE(runUntilArrived(car, 10));

    // A failure keeps the path it had.
    ASSERT_TRUE(car->setDestination({-5, 0, -5}));
    EXPECT_FALSE(car->setDestination({100, 0, 0}));
    EXPECT_TRUE(car->hasPath());
    EXPECT_TRUE(runUntilArrived(car, 10));
    EXPECT_LT(flatDistance(car->transform().position(), {-5, 0, -5}), 0.2f);

    // An agent standing off the mesh, and one switched off.
    NavMeshAgent* lost = agent({50, 0, 0});
    EXPECT_FALSE(lost->setDestination({5, 0, 5}));
    EXPECT_EQ(lost->lastPathError(), PathError::AgentOffMesh);
    car->setEnabled(false);
    EXPECT_FALSE(car->setDestination({5, 0, 5}));
    EXPECT_EQ(car->lastPathError(), PathError::AgentOff);
}

TEST_F(AgentTest, AgentWithoutDestinationStandsStillWhereGameCodePutsIt) {
    ground({0, 0, 0}, 40, 40);
    build();
    NavMeshAgent* zombie = agent({3, 0, 4});
    frames(30);
    EXPECT_EQ(zombie->transform().position(), Vec3(3, 0, 4));
    EXPECT_FALSE(zombie->hasPath());
    // Zombies walk by transform with their agent on: the agent leaves them be.
    for (int i = 0; i < 30; ++i) {
        zombie->transform().translate({0, 0, 0.05f});
        frames(1);
    }
    EXPECT_NEAR(zombie->transform().position().z, 5.5f, 1e-4f);
}

// A frame walks only the agents on their way: each car that goes in or out of the
// crowd (switched off on the way, back on with a new destination, arrived and sent
// on) is walked from the next frame on, the others going on, the walker standing.
TEST_F(AgentTest, CarsGoingInAndOutOfTheCrowdAreWalkedFromTheNextFrame) {
    ground({0, 0, 0}, 60, 60);
    build();
    NavMeshAgent* walker = agent({3, 0, 4});
    NavMeshAgent* a = agent({-20, 0, -10});
    NavMeshAgent* b = agent({-20, 0, 10});
    ASSERT_TRUE(a->setDestination({20, 0, -10}));
    ASSERT_TRUE(b->setDestination({20, 0, 10}));
    frames(20);
    b->setEnabled(false);
    const Vec3 left = b->transform().position();
    frames(20);
    EXPECT_EQ(b->transform().position(), left);
    b->setEnabled(true);
    ASSERT_TRUE(b->setDestination({20, 0, 10}));
    frames(20);
    EXPECT_GT(b->transform().position().x, left.x + 0.5f) << "walked from the next frame";
    EXPECT_TRUE(a->hasPath());
    EXPECT_TRUE(runUntilArrived(a, 20));
    EXPECT_TRUE(runUntilArrived(b, 20));
    ASSERT_TRUE(a->setDestination({0, 0, -10}));
    EXPECT_TRUE(runUntilArrived(a, 20));
    EXPECT_LT(flatDistance(a->transform().position(), {0, 0, -10}), 0.2f);
    EXPECT_LT(flatDistance(b->transform().position(), {20, 0, 10}), 0.2f);
    EXPECT_EQ(walker->transform().position(), Vec3(3, 0, 4));
}

TEST_F(AgentTest, TeleportedAgentCarriesOnFromTheNewPlace) {
    ground({0, 0, 0}, 60, 60);
    build();
    NavMeshAgent* car = agent({-20, 0, 0});
    ASSERT_TRUE(car->setDestination({20, 0, 0}));
    frames(20);
    car->transform().setPosition({15, 0, 10});
    frames(1);
    // From the new place, not from where it was on the way.
    EXPECT_LT(flatDistance(car->transform().position(), {15, 0, 10}), 0.5f);
    EXPECT_TRUE(runUntilArrived(car, 10));
    EXPECT_LT(flatDistance(car->transform().position(), {20, 0, 0}), 0.2f);
}

TEST_F(AgentTest, FieldsDriveTheAgent) {
    ground({0, 0, 0}, 60, 60);
    build();
    NavMeshAgent* car = agent({-20, 0, 0}, 2.0f);
    Fields fields;
    car->reflect(fields);
    ASSERT_TRUE(fields.find("destination")->set(Json::array({20, 0, 0})));
    EXPECT_FALSE(fields.find("destination")->set(Json::array({500, 0, 0})));
    frames(120);
    const float slow = car->transform().position().x + 20.0f;
    EXPECT_NEAR(slow, 4.0f, 1.0f);  // about 2 units a second
    ASSERT_TRUE(fields.find("speed")->set(8));
    frames(60);
    EXPECT_GT(car->transform().position().x + 20.0f - slow, 6.0f);
    ASSERT_TRUE(fields.find("isStopped")->set(true));
    EXPECT_TRUE(car->isStopped());
}

// The same moves give the same positions, bit for bit.
TEST(AgentDeterminism, SameInputsSameResults) {
    auto run = [] {
        Engine e;
        Navigation& nav = Navigation::install(e);
        GameObject* g = e.world().createObject("ground");
        g->transform().setPosition({0, -0.5f, 0});
        g->addComponent<NavGroundBox>()->size = {80, 1, 80};
        for (int i = 0; i < 4; ++i) {
            GameObject* b = e.world().createObject("building");
            b->transform().setPosition(
                {-15.0f + 10.0f * static_cast<float>(i), 2, 3.0f * static_cast<float>(i % 2)});
            b->transform().setEulerAngles({0, 20.0f * static_cast<float>(i), 0});
            b->addComponent<NavObstacleBox>()->size = {4, 4, 6};
        }
        EXPECT_TRUE(nav.buildFromWorld().ok);
        std::vector<NavMeshAgent*> cars;
        for (int i = 0; i < 8; ++i) {
            GameObject* o = e.world().createObject("car");
            o->transform().setPosition({-30.0f + 2.5f * static_cast<float>(i), 0, -20});
            auto* a = o->addComponent<NavMeshAgent>();
            a->speed = 5.0f + static_cast<float>(i);
            EXPECT_TRUE(a->setDestination({30.0f - 3.0f * static_cast<float>(i), 0, 25}));
            cars.push_back(a);
        }
        std::vector<float> out;
        for (int f = 0; f < 300; ++f) {
            e.runFrame(1.0f / 60.0f);
            if (f % 50 == 0)
                for (NavMeshAgent* a : cars) {
                    const Vec3 p = a->transform().position();
                    out.insert(out.end(), {p.x, p.y, p.z});
                }
        }
        return out;
    };
    EXPECT_EQ(run(), run());
}

}  // namespace
}  // namespace engine::test
