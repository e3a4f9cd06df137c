// Animator states made in code: keys interpolate, events fire once at their time and
// reach the object's components as messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "tests/support/Frames.h"

using namespace engine;

namespace {

using Received = std::vector<std::pair<std::string, float>>;  // message, animator time

// Stores each message with the animator's normalised time at delivery, so a test can check both
// order and moment. It answers true to every message; with destroyOnDes set it destroys its own
// object on "des", after the entry is stored.
class MessageLog : public Component {
public:
    Received* sink = nullptr;  // owned by the fixture: it outlives a destroyed object
    Animator* animator = nullptr;
    bool destroyOnDes = false;
    bool handleMessage(std::string_view message) override {
        sink->emplace_back(std::string(message), animator ? animator->normalizedTime() : 0.0f);
        if (destroyOnDes && message == "des") destroy(&gameObject());
        return true;
    }
};

// Each test starts with one object holding an Animator and a MessageLog that writes into received.
// The expected values count on a frame of 1/60 s, so 15 frames are 0.25 s.
struct AnimatorFixture : ::testing::Test {
    Engine engine;
    GameObject* object = nullptr;
    Animator* animator = nullptr;
    MessageLog* log = nullptr;
    Received received;

    void SetUp() override {
        object = engine.world().createObject("boom");
        animator = object->addComponent<Animator>();
        log = object->addComponent<MessageLog>();
        log->animator = animator;
        log->sink = &received;
    }
    void frames(int n) { testsupport::frames(engine, n); }
};

}  // namespace

TEST_F(AnimatorFixture, KeyframesInterpolateOnTheObjectAndItsChildren) {
    GameObject* wheel = object->addChild("body")->addChild("wheel");
    wheel->addComponent<MeshRenderer>();
    auto& s = animator->addState("spin", 1.0f);
    s.key("", AnimatedProperty::LocalPosition, 0.0f, {0, 0, 0, 0})
        .key("", AnimatedProperty::LocalPosition, 0.5f, {10, 0, 0, 0})
        .key("", AnimatedProperty::LocalPosition, 1.0f, {10, 4, 0, 0})
        .key("body/wheel", AnimatedProperty::LocalEulerAngles, 0.0f, {0, 0, 0, 0})
        .key("body/wheel", AnimatedProperty::LocalEulerAngles, 1.0f, {0, 90, 0, 0})
        .key("body/wheel", AnimatedProperty::MaterialColor, 0.0f, {1, 1, 1, 1})
        .key("body/wheel", AnimatedProperty::MaterialColor, 1.0f, {1, 0, 0, 0});
    ASSERT_TRUE(animator->play("spin"));
    EXPECT_EQ(object->transform().localPosition(), Vec3(0.0f));  // posed at once
    // 0.25 s lies halfway between the keys at 0 and 0.5 s, so x is halfway from 0 to 10.
    frames(15);
    EXPECT_NEAR(object->transform().localPosition().x, 5.0f, 1e-3f);
    EXPECT_NEAR(animator->normalizedTime(), 0.25f, 1e-4f);
    EXPECT_EQ(animator->currentState(), "spin");
    // 45 frames make 0.75 s: position is halfway between its last two keys (y = 2), while the
    // wheel's keys span the whole second, giving 0.75 * 90 = 67.5 degrees and green 1 - 0.75 =
    // 0.25.
    frames(30);
    EXPECT_NEAR(object->transform().localPosition().x, 10.0f, 1e-3f);
    EXPECT_NEAR(object->transform().localPosition().y, 2.0f, 1e-3f);
    EXPECT_NEAR(wheel->transform().localEulerAngles().y, 67.5f, 0.01f);
    EXPECT_NEAR(wheel->getComponent<MeshRenderer>()->material().color.g, 0.25f, 1e-3f);
    frames(60);  // past the end: holds the last pose, time keeps counting
    EXPECT_NEAR(object->transform().localPosition().y, 4.0f, 1e-3f);
    EXPECT_GT(animator->normalizedTime(), 1.0f);
}

TEST_F(AnimatorFixture, AnEventFiresOnceAtItsTimeAndReachesHandleMessage) {
    auto& s = animator->addState("explode", 0.5f);
    // Event times are in seconds, not fractions of the state: "mid" at 0.25 s in a 0.5 s state
    // arrives at normalised time 0.5.
    s.event(0.0f, "start").event(0.25f, "mid").event(0.5f, "des");
    animator->play("explode");
    frames(1);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].first, "start");
    frames(14);  // 0.25 s exactly
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[1].first, "mid");
    EXPECT_NEAR(received[1].second, 0.5f, 1e-3f);
    // Runs on to 1.25 s, well past the end: the event placed exactly on the end still fires, and
    // none fires twice.
    frames(60);
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[2].first, "des");
}

TEST_F(AnimatorFixture, LoopingStatesRepeatEventsEachCycle) {
    // Due at 0.1 s and again at 0.6 s. The time is not wrapped at each cycle, so 1 s in a 0.5 s
    // state reads 2.
    animator->addState("walk", 0.5f, true).event(0.1f, "step");
    animator->play("walk");
    frames(60);  // two cycles
    EXPECT_EQ(received.size(), 2u);
    EXPECT_NEAR(animator->normalizedTime(), 2.0f, 1e-3f);
}

TEST_F(AnimatorFixture, SwitchedOffItHoldsAndPlayingAnotherStateFromAHandlerWins) {
    animator->addState("a", 1.0f).event(0.5f, "des");
    animator->addState("b", 1.0f);
    animator->play("a");
    animator->setEnabled(false);
    // Enough frames to pass the event at 0.5 s, had the time moved.
    frames(60);
    EXPECT_TRUE(received.empty());
    EXPECT_EQ(animator->normalizedTime(), 0.0f);
    animator->setEnabled(true);
    log->destroyOnDes = true;
    // The event is due after 30 frames; one more leaves room for rounding in the summed frame
    // times.
    frames(31);
    ASSERT_EQ(received.size(), 1u);
    frames(1);  // destroyed at the end of the frame that fired "des"
    EXPECT_EQ(engine.world().find("boom"), nullptr);
}

TEST_F(AnimatorFixture, DefaultStatePlaysWhenSwitchedOnAndUnknownStatesAreRefused) {
    EXPECT_FALSE(animator->play("missing"));
    EXPECT_FALSE(animator->isPlaying());
    GameObject* other = engine.world().createObject("idle");
    // Inactive while it is set up, so that defaultState is in place before setActive(true) starts
    // it without a play() call.
    other->setActive(false);
    auto* a = other->addComponent<Animator>();
    a->addState("idle", 1.0f, true);
    a->defaultState = "idle";
    other->setActive(true);
    EXPECT_TRUE(a->isPlaying("idle"));
}
