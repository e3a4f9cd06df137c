// The window's steps: exactly 1/60 s each whatever the display's rate, a handful at
// most after a stall, the rest dropped; speed and single steps for a replay.
#include <gtest/gtest.h>

#include "engine/core/StepClock.h"

using engine::StepClock;

TEST(StepClock, DisplayRatesMakeOneStepEachSixtiethOfASecond) {
    struct Case {
        double rate;  // displayed frames a second
        int frames;
        long steps;  // steps those frames run
    };
    for (const Case c : {Case{60, 600, 600}, Case{144, 1440, 600}, Case{30, 300, 600},
                         Case{240, 2400, 600}, Case{59.94, 5994, 6000}}) {
        SCOPED_TRACE(c.rate);
        StepClock clock;
        long steps = 0;
        int most = 0;
        for (int i = 0; i < c.frames; ++i) {
            // The frame time as the window measures it, in float.
            const int n = clock.advance(static_cast<float>(1.0 / c.rate));
            steps += n;
            most = std::max(most, n);
            ASSERT_GE(clock.blend(), 0.0f);
            ASSERT_LE(clock.blend(), 1.0f);
        }
        EXPECT_NEAR(steps, c.steps, 1);
        EXPECT_LE(most, c.rate < 60 ? 3 : 1);
        EXPECT_EQ(clock.dropped(), 0);
    }
}

TEST(StepClock, AStallRunsAFewStepsAndDropsTheRest) {
    StepClock clock;
    EXPECT_EQ(clock.advance(1.0), StepClock::kMaxSteps);
    EXPECT_EQ(clock.dropped(), 60 - StepClock::kMaxSteps);
    EXPECT_EQ(clock.advance(1.0 / 60.0), 1) << "no debt carried into the next frames";
}

TEST(StepClock, SpeedAndSingleSteps) {
    StepClock clock;
    clock.setSpeed(0.5);
    EXPECT_EQ(clock.advance(1.0 / 60.0), 0);
    EXPECT_NEAR(clock.blend(), 0.5f, 1e-4f);
    EXPECT_EQ(clock.advance(1.0 / 60.0), 1);
    clock.setSpeed(0.0);
    EXPECT_EQ(clock.advance(1.0), 0) << "paused";
    clock.stepOnce();
    EXPECT_EQ(clock.advance(0.0), 1);
    EXPECT_EQ(clock.advance(0.0), 0);
}
