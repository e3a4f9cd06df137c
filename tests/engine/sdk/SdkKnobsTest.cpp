// The knobs: every name takes its values, and bad input says what would be valid.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/sdk/SdkKnobs.h"
#include "engine/sdk/SdkSystem.h"

using engine::SdkKnobs;

namespace {

// Checks how knob text is parsed, on a loose set of values and through a running engine. A call
// that succeeds returns nullopt and one that fails returns a message, so the tests either compare
// with nullopt or search the message. The fixture gives each test a new set at its defaults, and
// an engine exists only inside the inner scope of the one test that needs it.
struct BadKnob {
    const char* assignment;
    const char* mentions;  // the message names the valid choices
};

class KnobsTest : public ::testing::Test {
protected:
    engine::SdkKnobValues knobs;  // a set no engine holds yet, as the command line's
};

TEST_F(KnobsTest, EveryKnobTakesItsValues) {
    // All of these go into one set in order, so a later value replaces an earlier one: latency
    // goes to 0, then 2.5. Only acceptance is checked, including an empty message after the colon
    // ("fail:", "5:") and a negative load-fail code.
    for (const char* a : {"rewarded1=fill",
                          "rewarded2=fail:no fill",
                          "interstitial=fail:timeout",
                          "banner=fail:",
                          "latency=0",
                          "latency=2.5",
                          "viewer=watch",
                          "viewer=close-early",
                          "viewer=destroy",
                          "viewer=click",
                          "validation=ok",
                          "validation=fail",
                          "validation=none",
                          "mediation-video=yes",
                          "mediation-video=no",
                          "mediation-load-fail=7",
                          "mediation-load-fail=-3",
                          "mediation-load-fail=off",
                          "mediation-show-fail=5:broken",
                          "mediation-show-fail=5:",
                          "mediation-show-fail=off",
                          "social=up",
                          "social=down",
                          "social-hide=3",
                          "social-hide=never"})
        EXPECT_EQ(SdkKnobs::setAssignment(knobs, a), std::nullopt) << a;
}

TEST_F(KnobsTest, ValuesLandWhereTheServicesReadThem) {
    ASSERT_EQ(SdkKnobs::setAssignment(knobs, "rewarded2=fail:no fill"), std::nullopt);
    // Only the first colon separates code from description: "12:a b:c" gives 12 and "a b:c".
    ASSERT_EQ(SdkKnobs::set(knobs, "mediation-show-fail", "12:a b:c"), std::nullopt);
    ASSERT_EQ(SdkKnobs::set(knobs, "viewer", "destroy"), std::nullopt);
    ASSERT_EQ(SdkKnobs::set(knobs, "social-hide", "1.5"), std::nullopt);
    const auto& k = knobs;
    // Never assigned here, so it still has its default: failing rewarded2 leaves rewarded1 alone.
    EXPECT_TRUE(k.rewarded1.fill);
    EXPECT_FALSE(k.rewarded2.fill);
    EXPECT_EQ(k.rewarded2.failMessage, "no fill");
    ASSERT_TRUE(k.mediationShowFail);
    EXPECT_EQ(k.mediationShowFail->code, 12);
    EXPECT_EQ(k.mediationShowFail->description, "a b:c");
    EXPECT_EQ(k.viewer, engine::Viewer::Destroy);
    EXPECT_TRUE(k.viewerSet);
    EXPECT_FLOAT_EQ(*k.socialHide, 1.5f);
}

// The services read the current engine's knobs: the set its SdkSystem started with,
// changed by the static calls; without an engine, the defaults.
TEST_F(KnobsTest, TheCurrentEnginesKnobsAreTheOnesRead) {
    ASSERT_EQ(SdkKnobs::set(knobs, "latency", "2"), std::nullopt);
    {
        engine::Engine eng;
        engine::SdkSystem* sdk = engine::SdkSystem::install(eng, {.knobs = knobs});
        EXPECT_FLOAT_EQ(SdkKnobs::values().latency, 2.0f);
        // Without a set argument the call changes the current engine's knobs, which is why the
        // change shows through sdk.
        ASSERT_EQ(SdkKnobs::set("viewer", "click"), std::nullopt);
        EXPECT_EQ(sdk->knobs().viewer, engine::Viewer::Click);
        EXPECT_FALSE(knobs.viewerSet);  // the engine holds a copy
    }
    // The engine ended with the scope above, so reads fall back to the defaults: latency is 0.5
    // again, not 2.
    EXPECT_FALSE(SdkKnobs::values().viewerSet);
    EXPECT_FLOAT_EQ(SdkKnobs::values().latency, 0.5f);
}

TEST_F(KnobsTest, BadInputNamesTheValidChoicesAndChangesNothing) {
    const BadKnob cases[] = {
        {"nope=1", "rewarded1, rewarded2, interstitial, banner, latency, viewer"},
        {"viewer", "NAME=VALUE"},
        {"viewer=sleep", "watch, close-early, destroy, click"},
        {"rewarded1=maybe", "fill, fail:MESSAGE"},
        {"latency=-1", "seconds"},
        {"latency=fast", "seconds"},
        {"validation=yes", "ok, fail, none"},
        {"mediation-video=1", "yes, no"},
        {"mediation-load-fail=x", "integer"},
        {"mediation-show-fail=broken", "CODE:DESCRIPTION"},
        {"social=sideways", "up, down"},
        {"social-hide=soon", "never"},
    };
    for (const BadKnob& c : cases) {
        const auto error = SdkKnobs::setAssignment(knobs, c.assignment);
        // Must stop the test here, since the next line dereferences the error.
        ASSERT_TRUE(error) << c.assignment;
        EXPECT_NE(error->find(c.mentions), std::string::npos) << *error;
    }
    // The cases share one set, so a value kept from "viewer=sleep" or "latency=-1" would show
    // here.
    EXPECT_EQ(knobs.viewer, engine::Viewer::Watch);
    EXPECT_FLOAT_EQ(knobs.latency, 0.5f);
}

}  // namespace
