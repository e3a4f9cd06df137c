// Random ranges and the rotation and smoothing math the game's movement relies on.

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/core/Math.h"
#include "engine/core/Random.h"

using engine::Quat;
using engine::Random;
using engine::Vec3;

// Draws random numbers from seeded generators and runs the rotation and smoothing helpers, holding
// each result to a bound, a reference or a known angle. The fixed seeds make a failure repeat on
// each run. The range tests draw often enough to reach both ends, and the rotation tests feed one
// helper's result into another, such as lookRotation into eulerFromQuat, so a sign or axis mistake
// in either shows.
TEST(RandomTest, IntegerRangesExcludeTheUpperBoundAndReversedRangesFlip) {
    struct Case {
        int min, max, lowest, highest;
    };
    const Case cases[] = {
        {0, 5, 0, 4},
        {-3, 3, -3, 2},
        {40, -40, -39, 40},  // reversed: (max, min]
        {7, 7, 7, 7},
    };
    for (const Case& c : cases) {
        // A new generator for each case keeps its draws the same wherever it stands in the table.
        Random rng(42);
        std::set<int> seen;
        // The widest case has 80 possible values, so each comes up about 250 times; a missing end
        // then means a wrong bound, not bad luck.
        for (int i = 0; i < 20000; ++i)
            seen.insert(rng.range(c.min, c.max));
        EXPECT_EQ(*seen.begin(), c.lowest) << c.min << ".." << c.max;
        EXPECT_EQ(*seen.rbegin(), c.highest) << c.min << ".." << c.max;
        // No gaps inside the range: for -3..3 the values -3 to 2 must all turn up, 2 - (-3) + 1 =
        // 6 of them.
        EXPECT_EQ(static_cast<int>(seen.size()), c.highest - c.lowest + 1);
    }
}

TEST(RandomTest, RealRangesAndValueIncludeBothEndsAndTheBallHoldsItsPoints) {
    Random rng(7);
    // Started at the opposite ends, so the first draw replaces both.
    float lo = 1, hi = 0;
    for (int i = 0; i < 200000; ++i) {
        const float v = rng.value();
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        const float r = rng.range(-2.0f, 3.0f);
        ASSERT_GE(r, -2.0f);
        ASSERT_LE(r, 3.0f);
        // The slack is for float rounding in the length of a point on the surface.
        ASSERT_LE(glm::length(rng.insideUnitSphere()), 1.0f + 1e-6f);
    }
    // Of 200000 even draws about 20 fall below 1e-4, and as many within 1e-4 of 1.
    EXPECT_LT(lo, 1e-4f);
    EXPECT_GT(hi, 1.0f - 1e-4f);
}

TEST(RandomTest, TheSameSeedGivesTheSameSequence) {
    Random a(123), b(123), c(124);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const int x = a.range(0, 1000);
        EXPECT_EQ(x, b.range(0, 1000));
        // Two seeds may agree on a single draw by chance, so one difference in the hundred is
        // enough.
        differs |= x != c.range(0, 1000);
    }
    EXPECT_TRUE(differs);
}

// The reference formulation of the critically damped spring, in double precision.
static double referenceSmoothDamp(double current, double target, double& velocity,
                                  double smoothTime, double dt) {
    const double omega = 2.0 / smoothTime;
    const double x = omega * dt;
    const double exp = 1.0 / (1.0 + x + 0.48 * x * x + 0.235 * x * x * x);
    const double change = current - target;
    const double temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    double output = target + (change + temp) * exp;
    // True when the step passed the target from either side: rising and now above it, or not
    // rising and not above it. Zeroing the velocity with the clamp stops the spring from being
    // carried past on the next step.
    if ((target - current > 0.0) == (output > target)) {
        output = target;
        velocity = 0.0;
    }
    return output;
}

TEST(MathTest, SmoothDampMatchesTheReferenceSpringAndNeverOvershoots) {
    float pos = 0.0f, vel = 0.0f;
    double refPos = 0.0, refVel = 0.0;
    for (int i = 0; i < 120; ++i) {
        pos = engine::smoothDamp(pos, 10.0f, vel, 0.3f, INFINITY, 1.0f / 60.0f);
        refPos = referenceSmoothDamp(refPos, 10.0, refVel, 0.3, 1.0 / 60.0);
        ASSERT_NEAR(pos, refPos, 1e-3) << "frame " << i;
        ASSERT_LE(pos, 10.0f);
    }
    EXPECT_NEAR(pos, 10.0f, 0.01f) << "about smoothTime after the start it has nearly caught up";
}

TEST(MathTest, LookRotationAndEulerAnglesAgreeWithTheAxes) {
    const Quat east = engine::lookRotation(Vec3(1, 0, 0));
    // Compares the turned axis and not the quaternion, since q and -q are the same rotation.
    EXPECT_NEAR(glm::length(east * engine::kVecForward - Vec3(1, 0, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(engine::eulerFromQuat(east).y, 90.0f, 1e-3f);
    const Quat q = engine::quatFromEuler(Vec3(30, 120, 10));
    const Vec3 back = engine::eulerFromQuat(q);
    EXPECT_NEAR(back.x, 30.0f, 1e-3f);
    EXPECT_NEAR(back.y, 120.0f, 1e-3f);
    EXPECT_NEAR(back.z, 10.0f, 1e-3f);
    // A zero vector has no direction to look in; the forward axis must stay where it is and not
    // turn into NaN.
    EXPECT_NEAR(glm::length(engine::lookRotation(Vec3(0, 0, 0)) * engine::kVecForward -
                            engine::kVecForward),
                0, 1e-6f);
}

TEST(MathTest, RotationLerpIsNormalisedTakesTheShortWayAndClamps) {
    const Quat a = engine::quatFromEuler(Vec3(0, 10, 0));
    const Quat b = -engine::quatFromEuler(Vec3(0, 50, 0));  // same rotation, other hemisphere
    const Quat mid = engine::lerpRotation(a, b, 0.5f);
    EXPECT_NEAR(glm::length(mid), 1.0f, 1e-6f);
    // Halfway between 10 and 50 degrees; the long way round would pass through 210.
    EXPECT_NEAR(engine::eulerFromQuat(mid).y, 30.0f, 0.5f);
    const Quat past = engine::lerpRotation(a, b, 7.0f);
    EXPECT_NEAR(engine::eulerFromQuat(past).y, 50.0f, 1e-3f);
}
