// Timed routines: first step at once, waits on game time, ended by hiding or destroying.

#include <gtest/gtest.h>

#include "Recorder.h"
#include "tests/support/Frames.h"

using engine::Engine;
using engine::GameObject;
using engine::NextFrame;
using engine::Routine;
using engine::WaitForSeconds;

namespace {

// Runs coroutines on a component and logs their steps to one vector, so a test can compare what
// ran and in what order. startRoutine runs a body up to its first co_await, and the fixture's
// frames() then steps the engine to resume it. The bodies write through the out pointer unchecked,
// so it has to be set before a routine starts; SetUp does this for the fixture's own waiter.
class Waiter : public engine::Component {
public:
    std::vector<std::string>* out = nullptr;
    // The mark is taken by value so that the coroutine keeps its own copy; a reference to the
    // caller's temporary would dangle after the first wait.
    Routine waitThenMark(float seconds, std::string mark) {
        out->push_back(mark + ".begin");
        co_await WaitForSeconds{seconds};
        out->push_back(mark + ".end");
    }
    Routine everyFrame(int frames) {
        for (int i = 0; i < frames; ++i) {
            out->push_back("tick" + std::to_string(i));
            co_await NextFrame{};
        }
    }
    Routine stopsItself() {
        out->push_back("self.begin");
        co_await NextFrame{};
        // The call returns into the running body, which goes on to its next co_await and is not
        // resumed from there.
        gameObject().setActive(false);  // hiding ends this very routine
        out->push_back("self.after-hide");
        co_await NextFrame{};
        out->push_back("self.never");
    }
};

class RoutineTest : public ::testing::Test {
protected:
    Engine engine;
    std::vector<std::string> out;
    Waiter* waiter = nullptr;
    void SetUp() override {
        // createObject is given no engine and relies on the fixture's, which is built before SetUp
        // runs.
        waiter = engine::createObject("W")->addComponent<Waiter>();
        waiter->out = &out;
    }
    void frames(int n) { testsupport::frames(engine, n); }
};

}  // namespace

TEST_F(RoutineTest, FirstStepRunsAtOnceAndTheWaitIsGameTime) {
    waiter->startRoutine(waiter->waitThenMark(0.5f, "a"));
    EXPECT_EQ(out, (std::vector<std::string>{"a.begin"}));
    frames(29);  // 0.483 s
    EXPECT_EQ(out.size(), 1u);
    frames(1);  // 0.5 s
    EXPECT_EQ(out.back(), "a.end");
}

TEST_F(RoutineTest, TimeScaleZeroHoldsWaitsButNotFrameYields) {
    engine.time().timeScale = 0.0f;
    waiter->startRoutine(waiter->waitThenMark(0.1f, "held"));
    waiter->startRoutine(waiter->everyFrame(3));
    // Sixty frames pass without any game time, so the wait stays whole while the ticks go on, one
    // a frame.
    frames(60);
    EXPECT_EQ(out, (std::vector<std::string>{"held.begin", "tick0", "tick1", "tick2"}));
    engine.time().timeScale = 1.0f;
    // Six frames of 1/60 s make up the full 0.1 s.
    frames(6);
    EXPECT_EQ(out.back(), "held.end");
}

TEST_F(RoutineTest, HidingTheObjectEndsItsRoutinesButSwitchingTheComponentOffDoesNot) {
    waiter->startRoutine(waiter->waitThenMark(0.1f, "kept"));
    waiter->setEnabled(false);
    // Seven frames are 0.117 s, just past the wait.
    frames(7);
    EXPECT_EQ(out.back(), "kept.end");

    waiter->setEnabled(true);
    waiter->startRoutine(waiter->waitThenMark(0.1f, "ended"));
    // Hidden and shown again with no frame between: the routine ends at the hiding itself, and
    // showing the object does not bring it back.
    waiter->gameObject().setActive(false);
    waiter->gameObject().setActive(true);
    frames(12);
    EXPECT_EQ(out.back(), "ended.begin");
    // The routine has been dropped, not left waiting.
    EXPECT_EQ(engine.routines().runningCount(), 0u);
}

TEST_F(RoutineTest, ARoutineThatHidesItsOwnObjectEndsAtItsNextWait) {
    waiter->startRoutine(waiter->stopsItself());
    frames(5);
    EXPECT_EQ(out, (std::vector<std::string>{"self.begin", "self.after-hide"}));
    EXPECT_EQ(engine.routines().runningCount(), 0u);
}

TEST_F(RoutineTest, DestroyingTheOwnerEndsItsRoutinesAndStartingOnAHiddenObjectIsRefused) {
    waiter->startRoutine(waiter->waitThenMark(0.05f, "gone"));
    engine::destroy(&waiter->gameObject());
    // Far past the 0.05 s wait, which would have ended after about three frames.
    frames(10);
    EXPECT_EQ(out, (std::vector<std::string>{"gone.begin"}));

    auto* other = engine::createObject("Hidden")->addComponent<Waiter>();
    other->out = &out;
    other->gameObject().setActive(false);
    // A refused start returns 0 and does not run even the first step, so no "refused.begin" is
    // logged.
    EXPECT_EQ(other->startRoutine(other->waitThenMark(0.1f, "refused")), 0u);
    EXPECT_EQ(out.size(), 1u);
}

TEST_F(RoutineTest, RoutinesResumeInStartOrderAndNeverInTheFrameTheySuspended) {
    waiter->startRoutine(waiter->waitThenMark(0.0f, "first"));
    waiter->startRoutine(waiter->waitThenMark(0.0f, "second"));
    EXPECT_EQ(out.size(), 2u) << "a zero wait still waits for the next frame";
    frames(1);
    // Both waits end in the same frame, and the one started first is resumed first.
    EXPECT_EQ(out,
              (std::vector<std::string>{"first.begin", "second.begin", "first.end", "second.end"}));
}
