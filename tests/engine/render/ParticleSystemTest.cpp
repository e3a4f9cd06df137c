// Particle systems simulate in Update, so headless runs see them emit and run out.
// The fixture's engine has a renderer (it draws nothing): a system nobody draws keeps
// no paths.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "tests/support/Frames.h"

using namespace engine;

namespace {

struct ParticleFixture : ::testing::Test {
    Engine engine;
    Renderer& renderer = Renderer::install(engine);
    GameObject* object = nullptr;

    ParticleSystem* make(bool playOnAwake) {
        // Made hidden so the settings are in place before it is first shown.
        object = engine.world().createObject("fx");
        object->setActive(false);
        auto* ps = object->addComponent<ParticleSystem>();
        ps->playOnAwake = playOnAwake;
        object->setActive(true);
        return ps;
    }
    void frames(int n) { testsupport::frames(engine, n); }
};

}  // namespace

TEST_F(ParticleFixture, StopEndsEmissionAndTheLiveOnesRunOut) {
    ParticleSystem* ps = make(false);
    ps->looping = true;
    ps->rateOverTime = 120.0f;
    ps->startLifetime = {0.5f, 0.5f};
    ps->play();
    frames(30);
    EXPECT_TRUE(ps->isPlaying());
    const std::size_t live = ps->particleCount();
    EXPECT_NEAR(static_cast<double>(live), 60.0, 3.0);  // 120/s living 0.5 s

    ps->stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->isAlive());
    frames(1);
    EXPECT_GT(ps->particleCount(), 0u);
    EXPECT_LE(ps->particleCount(), live);  // nothing new
    frames(31);
    EXPECT_EQ(ps->particleCount(), 0u);
    EXPECT_FALSE(ps->isAlive());
}

TEST_F(ParticleFixture, BurstsFireOnTimeAndANonLoopingCycleEnds) {
    ParticleSystem* ps = make(false);
    ps->rateOverTime = 0.0f;
    ps->duration = 0.5f;
    ps->startLifetime = {2.0f, 2.0f};
    ps->bursts = {{0.0f, 20}, {0.25f, 5}};
    ps->play();
    EXPECT_EQ(ps->particleCount(), 20u);  // the burst at 0 shows at once
    frames(14);                           // 0.233 s
    EXPECT_EQ(ps->particleCount(), 20u);
    frames(2);
    EXPECT_EQ(ps->particleCount(), 25u);
    frames(20);
    EXPECT_FALSE(ps->isPlaying());  // one cycle only
    EXPECT_EQ(ps->particleCount(), 25u);
}

TEST_F(ParticleFixture, LoopingRepeatsBurstsAndMaxParticlesCaps) {
    ParticleSystem* ps = make(false);
    ps->looping = true;
    ps->rateOverTime = 0.0f;
    ps->duration = 0.1f;
    ps->startLifetime = {10.0f, 10.0f};
    ps->bursts = {{0.0f, 4}};
    ps->maxParticles = 30;
    ps->play();
    frames(30);  // 0.5 s = 5 cycles, 4 more each
    EXPECT_GE(ps->particleCount(), 20u);
    frames(60);
    EXPECT_EQ(ps->particleCount(), 30u);
}

TEST_F(ParticleFixture, PlayOnAwakeGravityAndOverLifetime) {
    ParticleSystem* ps = make(false);
    ps->playOnAwake = true;
    ps->bursts = {{0.0f, 1}};
    ps->rateOverTime = 0.0f;
    ps->startSpeed = {0.0f, 0.0f};
    ps->gravityModifier = 1.0f;
    ps->startLifetime = {1.0f, 1.0f};
    ps->startSize = {2.0f, 2.0f};
    ps->sizeOverLifetime = {1.0f, 0.0f};
    ps->colorOverLifetimeEnd = {1.0f, 0.0f, 0.0f, 0.0f};
    object->setActive(false);  // switching on again plays it
    object->setActive(true);
    ASSERT_EQ(ps->particleCount(), 1u);
    frames(30);
    const Particle& p = ps->particles().front();
    EXPECT_LT(p.position.y, -1.0f);  // about -g t^2 / 2 = -1.2
    EXPECT_NEAR(ps->particleSize(p), 1.0f, 0.05f);
    EXPECT_NEAR(ps->particleColor(p).a, 0.5f, 0.03f);
    // Switching off clears the system.
    object->setActive(false);
    EXPECT_EQ(ps->particleCount(), 0u);
}

TEST_F(ParticleFixture, ScalingModeChoosesWhichScalesCount) {
    GameObject* parent = engine.world().createObject("parent");
    parent->transform().setLocalScale(Vec3(3.0f));
    ParticleSystem* ps = make(false);
    object->setParent(parent, false);
    object->transform().setLocalScale(Vec3(2.0f));
    ps->scalingMode = ParticleScalingMode::Local;
    EXPECT_FLOAT_EQ(ps->systemScale(), 2.0f);
    ps->scalingMode = ParticleScalingMode::Hierarchy;
    EXPECT_FLOAT_EQ(ps->systemScale(), 6.0f);
    ps->startSize = {1.0f, 1.0f};
    ps->emit(1);
    EXPECT_FLOAT_EQ(ps->particles().front().size, 6.0f);
}

// With no renderer a system the cameras draw keeps no paths, yet plays, emits and runs
// out exactly as a drawn one: the same counts frame by frame, the same play state.
TEST(UnrenderedParticles, CountAndPlayStateMatchADrawnSystemFrameByFrame) {
    struct Run {
        Engine engine;
        ParticleSystem* ps = nullptr;
        explicit Run(bool rendered) {
            CurrentEngine current(engine);
            if (rendered) Renderer::install(engine);
            GameObject* o = engine.world().createObject("fx");
            o->setActive(false);
            ps = o->addComponent<ParticleSystem>();
            ps->looping = true;
            ps->duration = 0.5f;
            ps->rateOverTime = 37.0f;
            ps->bursts = {{0.0f, 5}, {0.3f, 9}};
            ps->startLifetime = {0.2f, 1.3f};  // random: the stream must stay in step
            ps->maxParticles = 40;
            o->setActive(true);
        }
    };
    Run drawn(true), unrendered(false);
    for (int frame = 0; frame < 260; ++frame) {
        if (frame == 120) {
            drawn.ps->stop();
            unrendered.ps->stop();
        }
        if (frame == 150) {
            drawn.ps->emit(3);
            unrendered.ps->emit(3);
        }
        ASSERT_EQ(unrendered.ps->particleCount(), drawn.ps->particleCount()) << frame;
        ASSERT_EQ(unrendered.ps->isPlaying(), drawn.ps->isPlaying()) << frame;
        for (Run* run : {&drawn, &unrendered}) {
            CurrentEngine current(run->engine);
            run->engine.runFrame(1.0f / 60.0f);
        }
    }
    EXPECT_FALSE(drawn.ps->isAlive());
    EXPECT_FALSE(unrendered.ps->isAlive());
    // Drawn or not, it has the positions a view other than the cameras needs.
    Run sparks(false);
    CurrentEngine current(sparks.engine);
    sparks.ps->drawnByCameras = false;
    sparks.ps->startSpeed = {4.0f, 4.0f};
    sparks.ps->emit(1);
    EXPECT_NEAR(glm::length(sparks.ps->particles().back().velocity), 4.0f, 1e-4f);
}
