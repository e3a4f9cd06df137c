// Contacts: who is told, when, and what a callback may do to the world.

#include <algorithm>
#include <functional>
#include <random>

#include "engine/physics/BoxGeometry.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace engine::test {
namespace {

using Kind = PhysicsFixture::Kind;
using Events = std::vector<std::string>;

class ContactTest : public PhysicsFixture {};

// A kinematic car driven by its transform rams B, rests against it, then backs off.
struct RamCase {
    const char* name;
    Kind car;
    Kind other;
    bool reports;
};

class RamTest : public PhysicsFixture, public ::testing::WithParamInterface<RamCase> {};

TEST_P(RamTest, EnterThenStayThenExitOnBothSides) {
    const RamCase& c = GetParam();
    GameObject* car = box("car", c.car, {-5, 0, 0}, false, {2, 1, 4});
    GameObject* wall = box("wall", c.other, {0, 0, 0}, false, {2, 2, 2});
    step();
    EXPECT_TRUE(log(car).take().empty());

    car->transform().setPosition({-1.5f, 0, 0});  // overlaps the wall by half a unit
    step();
    const Events enter = c.reports ? Events{"enter:wall"} : Events{};
    EXPECT_EQ(log(car).take(), enter);
    EXPECT_EQ(log(wall).take(), c.reports ? Events{"enter:car"} : Events{});

    step();
    EXPECT_EQ(log(car).take(), c.reports ? Events{"stay:wall"} : Events{});
    EXPECT_EQ(log(wall).take(), c.reports ? Events{"stay:car"} : Events{});

    car->transform().setPosition({-6, 0, 0});
    step();
    EXPECT_EQ(log(car).take(), c.reports ? Events{"exit:wall"} : Events{});
    EXPECT_EQ(log(wall).take(), c.reports ? Events{"exit:car"} : Events{});
    step();
    EXPECT_TRUE(log(car).take().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, RamTest,
    ::testing::Values(RamCase{"KinematicVsKinematic", Kind::Kinematic, Kind::Kinematic, true},
                      RamCase{"KinematicVsStatic", Kind::Kinematic, Kind::Static, true},
                      RamCase{"StaticVsKinematic", Kind::Static, Kind::Kinematic, true},
                      RamCase{"StaticVsStaticNever", Kind::Static, Kind::Static, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContactTest, CollisionDescribesTheOtherSide) {
    GameObject* car = box("car", Kind::Kinematic, {-5, 0, 0}, false, {2, 1, 2});
    GameObject* wall = box("wall", Kind::Static, {0, 0, 0}, false, {2, 2, 2});
    step();
    car->transform().setPosition({-1.9f, 0, 0});  // 3.1 units in 0.02 s
    step();
    ASSERT_EQ(log(car).collisions.size(), 1u);
    const Collision& seenByCar = log(car).collisions[0];
    EXPECT_EQ(seenByCar.gameObject, wall);
    EXPECT_EQ(seenByCar.collider, wall->getComponent<BoxCollider>());
    EXPECT_EQ(seenByCar.rigidbody, nullptr);
    // The wall pushes the car back along -x; the car came in at 155 units per second.
    EXPECT_NEAR(seenByCar.normal.x, -1.0f, 1e-3f);
    EXPECT_NEAR(seenByCar.relativeVelocity.x, -155.0f, 0.5f);
    EXPECT_NEAR(seenByCar.point.x, -1.0f, 0.2f);

    ASSERT_EQ(log(wall).collisions.size(), 1u);
    const Collision& seenByWall = log(wall).collisions[0];
    EXPECT_EQ(seenByWall.gameObject, car);
    EXPECT_EQ(seenByWall.rigidbody, car->getComponent<Rigidbody>());
    EXPECT_NEAR(seenByWall.normal.x, 1.0f, 1e-3f);
    EXPECT_NEAR(seenByWall.relativeVelocity.x, 155.0f, 0.5f);
}

// Zombies are static triggers that walk by transform; cars are kinematic bodies
// driven by transform; a dynamic car is teleported by game code.
struct TriggerCase {
    const char* name;
    Kind zombieKind;
    Kind carKind;
    bool moveZombie;  // else the car moves
};

class TriggerTest : public PhysicsFixture, public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(TriggerTest, TransformMovedObjectsEnterAndLeaveTriggers) {
    const TriggerCase& c = GetParam();
    GameObject* zombie = box("zombie", c.zombieKind, {10, 0, 0}, true);
    GameObject* car = box("car", c.carKind, {0, 0, 0}, false, {2, 1, 4});
    step();
    GameObject* mover = c.moveZombie ? zombie : car;
    const Vec3 start = mover->transform().position();
    mover->transform().setPosition(c.moveZombie ? Vec3(0.5f, 0, 0) : Vec3(9.5f, 0, 0));
    step();
    EXPECT_EQ(log(zombie).take(), Events{"trigger-enter:car"});
    EXPECT_EQ(log(car).take(), Events{"trigger-enter:zombie"});
    step(3);  // no stay calls for triggers, and the trigger pushes nothing
    EXPECT_TRUE(log(zombie).take().empty());
    EXPECT_TRUE(log(car).take().empty());
    EXPECT_NEAR(mover->transform().position().x, c.moveZombie ? 0.5f : 9.5f, 1e-5f);

    mover->transform().setPosition(start);
    step();
    EXPECT_EQ(log(zombie).take(), Events{"trigger-exit:car"});
    EXPECT_EQ(log(car).take(), Events{"trigger-exit:zombie"});
}

INSTANTIATE_TEST_SUITE_P(
    Movers, TriggerTest,
    ::testing::Values(
        TriggerCase{"ZombieWalksIntoKinematicCar", Kind::Static, Kind::Kinematic, true},
        TriggerCase{"KinematicCarDrivesIntoZombie", Kind::Static, Kind::Kinematic, false},
        TriggerCase{"DynamicCarTeleportedIntoZombie", Kind::Static, Kind::Dynamic, false},
        TriggerCase{"KinematicPickupOnKinematicCar", Kind::Kinematic, Kind::Kinematic, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Triggers of no body are matched against the bodies near them in a grid of 8-unit
// cells: a wall across many cells, and triggers on its edge, over cell borders among
// them, each meet the wall exactly once; those a hair beyond the edge never do.
TEST_F(ContactTest, EveryTriggerAlongALongWallMeetsItOnce) {
    GameObject* wall = box("wall", Kind::Kinematic, {0, 0, 0}, false, {200, 1, 1});
    std::vector<GameObject*> near, beyond;
    for (int i = 0; i < 48; ++i) {
        const float x = -96.0f + 4.0f * static_cast<float>(i);
        near.push_back(box("near", Kind::Static, {x, 0, 0.99f}, true));
        beyond.push_back(box("beyond", Kind::Static, {x, 0, -1.02f}, true));
    }
    step(2);
    EXPECT_EQ(log(wall).take(), std::vector<std::string>(near.size(), "trigger-enter:near"));
    for (GameObject* z : near)
        EXPECT_EQ(log(z).take(), Events{"trigger-enter:wall"});
    for (GameObject* z : beyond)
        EXPECT_TRUE(log(z).take().empty());
    EXPECT_EQ(physics.stats().touchingPairs, static_cast<int>(near.size()));
}

// Walkers crossing a wall a few steps apart: some pairs begin, some go on and some
// end in the same step. Each walker meets the wall once and leaves it once, naming it,
// and the wall hears the walkers in the order they were switched on.
TEST_F(ContactTest, WalkersCrossingAWallEnterAndLeaveItOnceEach) {
    GameObject* wall = box("wall", Kind::Kinematic, {0, 0, 0}, false, {40, 1, 1});
    std::vector<GameObject*> walkers;
    for (int i = 0; i < 8; ++i)
        walkers.push_back(box("w" + std::to_string(i), Kind::Static,
                              {4.0f * static_cast<float>(i) - 14.0f, 0, -2.0f - 0.5f * (i % 3)},
                              true));
    Events heardByWall;
    for (int s = 0; s < 24; ++s) {
        for (GameObject* w : walkers)
            w->transform().translate({0.0f, 0.0f, 0.25f});
        step();
        for (const std::string& e : log(wall).take())
            heardByWall.push_back(e);
    }
    for (GameObject* w : walkers)
        EXPECT_EQ(log(w).take(), (Events{"trigger-enter:wall", "trigger-exit:wall"})) << w->name();
    // Walkers starting level with each other enter in the same step, in switch-on order.
    EXPECT_EQ(std::count(heardByWall.begin(), heardByWall.end(), "trigger-enter:w0"), 1);
    const auto at = [&](const std::string& e) {
        return std::find(heardByWall.begin(), heardByWall.end(), e) - heardByWall.begin();
    };
    EXPECT_LT(at("trigger-enter:w0"), at("trigger-enter:w3"));
    EXPECT_LT(at("trigger-enter:w3"), at("trigger-enter:w6"));
    EXPECT_LT(at("trigger-exit:w0"), at("trigger-exit:w3"));
    EXPECT_EQ(heardByWall.size(), 2 * walkers.size());
    EXPECT_EQ(physics.stats().touchingPairs, 0);
}

// A walker that only turns on the spot: its box must turn too.
TEST_F(ContactTest, ATriggerThatOnlyTurnsReachesTheWallBesideIt) {
    box("wall", Kind::Kinematic, {0, 0, 0}, false, {1, 1, 1});
    GameObject* bar = box("bar", Kind::Static, {0, 0, 2.0f}, true, {6.0f, 0.2f, 0.2f});  // along x
    step();
    EXPECT_TRUE(log(bar).take().empty());
    bar->transform().setEulerAngles({0.0f, 90.0f, 0.0f});  // now long along z
    step();
    EXPECT_EQ(log(bar).take(), Events{"trigger-enter:wall"});
    bar->transform().setEulerAngles({0.0f, 0.0f, 0.0f});
    step();
    EXPECT_EQ(log(bar).take(), Events{"trigger-exit:wall"});
}

// A scattered crowd of turned triggers among turned bodies of every size: the grid
// must find exactly the pairs that testing every trigger against every body finds.
TEST_F(ContactTest, TheGridFindsThePairsThatTestingEveryBoxFinds) {
    std::mt19937 rng(7);
    auto uniform = [&](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(rng);
    };
    auto turn = [&] {
        return glm::angleAxis(
            uniform(0.0f, 6.3f),
            glm::normalize(Vec3(uniform(-1, 1), uniform(0.2f, 1), uniform(-1, 1))));
    };
    std::vector<GameObject*> bodies, triggers;
    for (int i = 0; i < 16; ++i) {
        GameObject* b = box("body", i % 4 == 0 ? Kind::Dynamic : Kind::Kinematic,
                            {uniform(-60, 60), uniform(-2, 2), uniform(-60, 60)}, false,
                            {uniform(1, 30), uniform(1, 8), uniform(1, 30)});
        b->transform().setRotation(turn());
        bodies.push_back(b);
    }
    for (int i = 0; i < 600; ++i) {
        GameObject* t =
            box("trigger", Kind::Static, {uniform(-70, 70), uniform(-3, 3), uniform(-70, 70)}, true,
                {uniform(0.3f, 3), uniform(0.3f, 3), uniform(0.3f, 3)});
        t->transform().setRotation(turn());
        triggers.push_back(t);
    }
    auto boxOf = [](GameObject* o) {
        const Collider::WorldBox w = o->getComponent<BoxCollider>()->worldBox();
        return detail::orientedBox(w.center, w.rotation, w.halfExtents);
    };
    // Contacts are found where the step began (the solver then parts the dynamic ones).
    std::vector<std::size_t> touching(triggers.size(), 0), touched(bodies.size(), 0);
    for (std::size_t i = 0; i < triggers.size(); ++i)
        for (std::size_t j = 0; j < bodies.size(); ++j)
            if (detail::boxesTouch(boxOf(triggers[i]), boxOf(bodies[j]), 0.005f)) {
                ++touching[i];
                ++touched[j];
            }
    step();
    std::size_t pairs = 0;
    for (std::size_t i = 0; i < triggers.size(); ++i) {
        pairs += touching[i];
        EXPECT_EQ(log(triggers[i]).take().size(), touching[i]) << "trigger " << i;
    }
    EXPECT_GT(pairs, 20u) << "the layout should put some triggers inside bodies";
    for (std::size_t j = 0; j < bodies.size(); ++j) {
        const Events events = log(bodies[j]).take();
        EXPECT_EQ(std::count(events.begin(), events.end(), "trigger-enter:trigger"),
                  static_cast<std::ptrdiff_t>(touched[j]))
            << "body " << j;
    }
}

// Bodies that stand still keep their place in the grid from step to step; one whose
// box grows in place, with nothing anywhere moving, must still reach the trigger.
TEST_F(ContactTest, AStillBodyWhoseBoxGrowsReachesATrigger) {
    GameObject* car = box("car", Kind::Kinematic, {0, 0, 0});
    GameObject* zombie = box("zombie", Kind::Static, {3, 0, 0}, true);
    step(3);
    EXPECT_TRUE(log(zombie).take().empty());
    car->getComponent<BoxCollider>()->size = {6, 1, 1};
    step();
    EXPECT_EQ(log(zombie).take(), Events{"trigger-enter:car"});
    car->getComponent<BoxCollider>()->center = {-4, 0, 0};
    step();
    EXPECT_EQ(log(zombie).take(), Events{"trigger-exit:car"});
}

// A walker's box that only walked is moved, not made again; a walk in the same step
// as a turn or a stretch, its own or its spawner's, or a move to another spawner, must
// still give the box its new axes and size. The walker's box is long along its own z
// and sits off its centre, so every such change carries it onto another post.
TEST_F(ContactTest, AWalkersBoxTakesEveryChangeThatCameWithAStep) {
    box("east", Kind::Kinematic, {3, 0, 0});
    box("north", Kind::Kinematic, {0, 0, 7});
    GameObject* spawner = engine.world().createObject("spawner");
    GameObject* other = engine.world().createObject("other");
    other->transform().setPosition({0, 0, 20});
    GameObject* holder = engine.world().createObject("holder");
    GameObject* walker = spawner->addChild("walker");
    auto* trigger = walker->addComponent<BoxCollider>();
    trigger->isTrigger = true;
    trigger->size = {1, 1, 4};
    trigger->center = {0, 0, 1};  // its own z -1..3
    walker->addComponent<ContactLog>();
    Transform& own = walker->transform();
    Transform& above = spawner->transform();
    const auto walk = [&](float z) { own.setLocalPosition({0, 0, z}); };
    step();
    walk(0.5f);  // walking only
    step();
    EXPECT_TRUE(log(walker).take().empty());

    struct Change {
        const char* what;
        float walkTo;
        std::function<void()> change;
        Events events;
    };
    const Change changes[] = {
        {"the spawner turns: x -1..3",
         0.0f,
         [&] {
             above.setEulerAngles({0, 90, 0});
         },
         {"trigger-enter:east"}},
        {"the spawner turns back",
         0.0f,
         [&] {
             above.setEulerAngles({0, 0, 0});
         },
         {"trigger-exit:east"}},
        {"the spawner stretches: z -1..7",
         0.5f,
         [&] {
             above.setLocalScale({1, 1, 2});
         },
         {"trigger-enter:north"}},
        {"the spawner shrinks back",
         0.0f,
         [&] {
             above.setLocalScale({1, 1, 1});
         },
         {"trigger-exit:north"}},
        {"it stretches: z -1..7",
         1.0f,
         [&] {
             own.setLocalScale({1, 1, 2});
         },
         {"trigger-enter:north"}},
        {"it shrinks back and turns: x -1..3",
         0.0f,
         [&] {
             own.setLocalScale({1, 1, 1});
             own.setLocalEulerAngles({0, 90, 0});
         },
         {"trigger-exit:north", "trigger-enter:east"}},
        {"the same pose under a spawner standing off",
         0.0f,
         [&] { walker->setParent(other, false); },
         {"trigger-exit:east"}},
        {"walking back to the post under it", -20.0f, [] {}, {"trigger-enter:east"}},
        {"walking off with its turn set again to the same",
         -10.0f,
         [&] { own.setLocalRotation(own.localRotation()); },
         {"trigger-exit:east"}},
        {"walking back to the post", -20.0f, [] {}, {"trigger-enter:east"}},
        // Two parents up: the turn of the one at the top turns the walker too.
        {"its spawner under a holder turned about: x -3..1",
         -20.0f,
         [&] {
             holder->transform().setEulerAngles({0, 180, 0});
             other->setParent(holder, false);
         },
         {"trigger-exit:east"}},
        {"the holder turns back",
         -20.0f,
         [&] {
             holder->transform().setEulerAngles({0, 0, 0});
         },
         {"trigger-enter:east"}},
    };
    for (const Change& c : changes) {
        walk(c.walkTo);
        c.change();
        step();
        EXPECT_EQ(log(walker).take(), c.events) << c.what;
    }
}

TEST_F(ContactTest, SwitchedOffColliderTakesPartInNothing) {
    GameObject* car = box("car", Kind::Kinematic, {0, 0, 0}, false, {2, 1, 4});
    GameObject* zombie = box("zombie", Kind::Static, {0.5f, 0, 0}, true);
    GameObject* wall = box("wall", Kind::Static, {1.0f, 0, 0});
    car->getComponent<BoxCollider>()->setEnabled(false);
    step(3);
    EXPECT_TRUE(log(car).take().empty());
    EXPECT_TRUE(log(zombie).take().empty());
    EXPECT_TRUE(log(wall).take().empty());
    EXPECT_TRUE(physics.raycastAll({-0.5f, 5, -1.5f}, {0, -1, 0}, 10).empty());

    // Back on: the contacts begin.
    car->getComponent<BoxCollider>()->setEnabled(true);
    step();
    EXPECT_EQ(log(car).take(), (Events{"trigger-enter:zombie", "enter:wall"}));
    EXPECT_EQ(log(zombie).take(), Events{"trigger-enter:car"});
    EXPECT_EQ(log(wall).take(), Events{"enter:car"});
    EXPECT_EQ(physics.raycastAll({-0.5f, 5, -1.5f}, {0, -1, 0}, 10).size(), 1u);

    // Off again mid-contact: the pair ends quietly, nobody hears of the car any more.
    car->getComponent<BoxCollider>()->setEnabled(false);
    step(2);
    EXPECT_TRUE(log(car).take().empty());
    EXPECT_TRUE(log(zombie).take().empty());
    EXPECT_TRUE(log(wall).take().empty());
}

TEST_F(ContactTest, SwitchedOffComponentsStillHearContactsButHiddenObjectsDoNot) {
    GameObject* car = box("car", Kind::Kinematic, {0, 0, 0});
    GameObject* wall = box("wall", Kind::Static, {0.5f, 0, 0});
    log(car).setEnabled(false);
    step();
    EXPECT_EQ(log(car).take(), Events{"enter:wall"});
    wall->setActive(false);
    step();
    EXPECT_TRUE(log(car).take().empty());
}

// Run over: the zombie hides itself and queues its destruction from inside the
// callback; the car switches its own collider off from inside its callback.
class Runover : public Component {
public:
    std::string mode;
    int* calls = nullptr;
    void OnTriggerEnter(Collider& other) override {
        ++*calls;
        if (mode == "hide") gameObject().setActive(false);
        if (mode == "destroy") engine::destroy(&gameObject());
        if (mode == "destroy-other") engine::destroy(&other.gameObject());
        if (mode == "collider-off") getComponent<BoxCollider>()->setEnabled(false);
        if (mode == "move-other") other.transform().setPosition({100, 0, 0});
    }
};

TEST_F(ContactTest, CallbacksMayHideDestroyMoveOrSwitchOff) {
    for (const char* mode : {"hide", "destroy", "destroy-other", "collider-off", "move-other"}) {
        SCOPED_TRACE(mode);
        Handle<GameObject> car = box("car", Kind::Kinematic, {0, 0, 0}, false, {2, 1, 4});
        std::vector<Handle<GameObject>> zombies;
        int calls[3] = {0, 0, 0};
        for (int i = 0; i < 3; ++i) {
            GameObject* z = box("zombie", Kind::Static, {0.3f * static_cast<float>(i), 0, 0}, true);
            auto* r = z->addComponent<Runover>();
            r->mode = mode;
            r->calls = &calls[i];
            zombies.emplace_back(z);
        }
        step();
        EXPECT_GE(calls[0] + calls[1] + calls[2], 1);
        std::vector<std::string> seen;
        if (car) seen = log(car.get()).take();
        step(3);
        // Nothing more after the first step: every zombie is hidden, gone, or left alone.
        for (int c : calls)
            EXPECT_LE(c, 1);
        if (car) {
            for (const std::string& e : log(car.get()).take())
                EXPECT_EQ(e, "trigger-exit:zombie");
        }
        for (const std::string& e : seen)
            EXPECT_EQ(e, "trigger-enter:zombie");
        if (car) engine::destroy(car.get());
        for (auto& z : zombies)
            if (z) engine::destroy(z.get());
        step();
        EXPECT_EQ(physics.stats().colliders, 0);
        EXPECT_EQ(physics.stats().touchingPairs, 0);
    }
}

}  // namespace
}  // namespace engine::test
