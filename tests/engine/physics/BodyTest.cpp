// Rigid bodies: kinematic to dynamic, forces, spin, teleports, determinism.

#include <cstring>

#include "tests/engine/physics/PhysicsFixture.h"

namespace engine::test {
namespace {

using Kind = PhysicsFixture::Kind;

class BodyTest : public PhysicsFixture {};

// A wreck: a kinematic car is switched to dynamic, pushed once and set spinning, all
// through the fields scripts use.
TEST_F(BodyTest, KinematicTurnedDynamicKeepsItsPlaceThenFallsAndSpins) {
    // Starts kinematic with gravity already on, so the first two steps show that the flag alone
    // doesn't move it. Gravity must have no effect until the body turns dynamic.
    GameObject* car = box("car", Kind::Kinematic, {3, 5, 0});
    auto* rb = car->getComponent<Rigidbody>();
    rb->mass = 2.0f;
    rb->useGravity = true;
    step(2);
    EXPECT_EQ(car->transform().position(), Vec3(3, 5, 0));  // kinematic: gravity does nothing

    // The switch goes through the reflected field, found by name, rather than the member, so this
    // path has to reach the live body as well.
    Fields fields;
    rb->reflect(fields);
    ASSERT_TRUE(fields.find("isKinematic")->set(false));
    rb->addForce({100, 0, 0});
    rb->angularVelocity = {0, 3, 0};
    // Neither the switch nor the pending force moves anything by itself; motion waits for the next
    // step.
    EXPECT_EQ(car->transform().position(), Vec3(3, 5, 0));

    const float dt = engine.time().fixedDeltaTime;
    step();
    // The force acted over one step: dv = F dt / m.
    EXPECT_NEAR(rb->velocity.x, 100.0f * dt / 2.0f, 1e-4f);
    EXPECT_NEAR(rb->velocity.y, -9.81f * dt, 1e-4f);
    // Position advances with the velocity already updated in this step, not the old one. At a step
    // of 0.02 that is vx = 100 * 0.02 / 2 = 1, so x = 3.02.
    EXPECT_NEAR(car->transform().position().x, 3.0f + rb->velocity.x * dt, 1e-4f);
    EXPECT_LT(car->transform().position().y, 5.0f);
    EXPECT_NEAR(rb->angularVelocity.y, 3.0f, 0.01f);
    EXPECT_NEAR(glm::degrees(glm::angle(car->transform().rotation())), glm::degrees(3.0f * dt),
                0.05f);

    step();  // the force is spent; gravity goes on
    EXPECT_NEAR(rb->velocity.x, 100.0f * dt / 2.0f, 1e-4f);
    EXPECT_NEAR(rb->velocity.y, -2.0f * 9.81f * dt, 1e-4f);
    // Two steps at 3 rad/s turn it about 6 dt; asking for more than 4.5 dt proves the spin went on
    // after the first step while leaving room for some loss.
    EXPECT_GT(glm::angle(car->transform().rotation()), 3.0f * dt * 1.5f);

    // Back to kinematic: it stops where it is.
    rb->isKinematic = true;
    const Vec3 held = car->transform().position();
    // It was still moving and falling when switched, so exact equality shows that leftover
    // velocity no longer carries it.
    step(3);
    EXPECT_EQ(car->transform().position(), held);
}

// Mass and step length each count in only some modes. With mass 4, force 8 and dt 0.02 the rows
// expect 0.04, 0.16, 2 and 8. The literal dt has to match the engine's fixed step.
TEST_F(BodyTest, ForceModes) {
    struct Row {
        ForceMode mode;
        float expectedVx;  // after one step, mass 4, force 8
    };
    const float dt = 0.02f;
    for (const Row& row :
         {Row{ForceMode::Force, 8 * dt / 4}, Row{ForceMode::Acceleration, 8 * dt},
          Row{ForceMode::Impulse, 8.0f / 4}, Row{ForceMode::VelocityChange, 8.0f}}) {
        GameObject* o = box("b", Kind::Dynamic, {0, 0, 0});
        auto* rb = o->getComponent<Rigidbody>();
        rb->mass = 4.0f;
        rb->addForce({8, 0, 0}, row.mode);
        step();
        EXPECT_NEAR(rb->velocity.x, row.expectedVx, 1e-4f) << static_cast<int>(row.mode);
        engine::destroy(o);
        // Lets the destruction take effect before the next row puts its box on the same spot,
        // where a leftover body could disturb the result.
        step();
    }
}

TEST_F(BodyTest, SettingADynamicBodysTransformTeleportsItAndKeepsItsVelocity) {
    GameObject* car = box("car", Kind::Dynamic, {0, 0, 0});
    auto* rb = car->getComponent<Rigidbody>();
    rb->velocity = {10, 0, 0};
    step();
    EXPECT_NEAR(car->transform().position().x, 0.2f, 1e-5f);
    car->transform().setPosition({50, 0, 0});
    step();
    // One step at 10 units/s adds 0.2 to the new place. Had the teleport been ignored, x would be
    // about 0.4.
    EXPECT_NEAR(car->transform().position().x, 50.2f, 1e-4f);
    EXPECT_NEAR(rb->velocity.x, 10.0f, 1e-5f);
}

TEST_F(BodyTest, DynamicBodyRestsOnStaticGroundAndIsPushedByKinematicCar) {
    // The slab is 1 thick and centred at -0.5, so its top is y = 0 and the crate's centre should
    // settle at 0.5.
    GameObject* ground = box("ground", Kind::Static, {0, -0.5f, 0}, false, {40, 1, 40});
    GameObject* crate = box("crate", Kind::Dynamic, {0, 2, 0});
    crate->getComponent<Rigidbody>()->useGravity = true;
    step(100);
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.05f);
    EXPECT_FALSE(log(ground).take().empty());

    GameObject* car = box("car", Kind::Kinematic, {-3, 0.5f, 0}, false, {2, 1, 2});
    // The car's front face starts at x = -2 and advances 5 units in small moves, one per step,
    // ending at 3, well past where the crate stood.
    for (int i = 0; i < 50; ++i) {
        car->transform().translate({0.1f, 0, 0}, Space::World);
        step();
    }
    EXPECT_GT(crate->transform().position().x, 1.0f);         // shoved along +x
    EXPECT_NEAR(car->transform().position().x, 2.0f, 1e-4f);  // the car went where it was driven
}

// The same inputs give the same poses, bit for bit.
TEST_F(BodyTest, SameInputsSameResults) {
    // Each call builds its own engine, so nothing carries over from the first run to the second.
    auto run = [] {
        Engine e;
        Physics::install(e);
        GameObject* ground = e.world().createObject("ground");
        ground->transform().setPosition({0, -0.5f, 0});
        ground->addComponent<BoxCollider>()->size = {40, 1, 40};
        std::vector<GameObject*> crates;
        for (int i = 0; i < 12; ++i) {
            GameObject* o = e.world().createObject("crate");
            // Offsets repeating every 3 and every 2 crates, plus differing turns and spins, make
            // an uneven pile: crate 4 starts at (0.3, 5.4, 0), turned 68 degrees.
            o->transform().setPosition({0.3f * static_cast<float>(i % 3),
                                        1.0f + 1.1f * static_cast<float>(i),
                                        0.2f * static_cast<float>(i % 2)});
            o->transform().setEulerAngles({0, 17.0f * static_cast<float>(i), 0});
            o->addComponent<Rigidbody>()->angularVelocity = {0.1f * static_cast<float>(i), 0, 0};
            o->addComponent<BoxCollider>();
            crates.push_back(o);
        }
        for (int f = 0; f < 150; ++f)
            e.runFrame(0.02f);
        std::vector<float> state;
        for (GameObject* o : crates) {
            const Vec3 p = o->transform().position();
            const Quat q = o->transform().rotation();
            // Seven floats per crate, copied out while the engine that owns the crates is still
            // alive.
            state.insert(state.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
        }
        return state;
    };
    const std::vector<float> a = run(), b = run();
    // Must stop the test on a mismatch, since the comparison below reads a's length from both
    // buffers.
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
}

}  // namespace
}  // namespace engine::test
