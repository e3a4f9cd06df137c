// Multicast events: subscription order, snapshot raises, removal by owner.

#include <gtest/gtest.h>

#include "engine/core/Event.h"
#include "engine/core/Handle.h"

using engine::Event;

TEST(EventTest, ListenersRunInSubscriptionOrderAndRaiseWithNoListenerDoesNothing) {
    Event<int> ev;
    ev.raise(1);
    std::vector<int> got;
    ev.add([&](int v) { got.push_back(v * 10 + 1); });
    ev.add([&](int v) { got.push_back(v * 10 + 2); });
    // Each listener leaves its own last digit, so 4 gives 4 * 10 + 1 = 41 and then 42. An 11 or 12
    // here would mean the earlier raise(1) had reached a later listener.
    ev.raise(4);
    EXPECT_EQ(got, (std::vector<int>{41, 42}));
}

TEST(EventTest, AddingDuringARaiseTakesEffectNextRaiseAndRemovedListenersAreSkipped) {
    Event<> ev;
    std::vector<std::string> got;
    // Declared ahead of the first listener so its lambda can capture it by reference; the real id
    // is only known once the second listener has been added below.
    engine::ListenerId second = 0;
    ev.add([&] {
        got.push_back("first");
        ev.add([&] { got.push_back("added"); });
        ev.remove(second);
    });
    second = ev.add([&] { got.push_back("second"); });
    ev.raise();
    EXPECT_EQ(got, (std::vector<std::string>{"first"}));
    got.clear();
    // The first listener adds another "added" on every raise. The one from the previous raise runs
    // now, while the one added during this raise waits, so "added" appears once.
    ev.raise();
    EXPECT_EQ(got, (std::vector<std::string>{"first", "added"}));
}

TEST(EventTest, AListenerMayRemoveItselfAndOwnersRemoveAllTheirs) {
    Event<> ev;
    int calls = 0, owner = 0;
    engine::ListenerId self = 0;
    self = ev.add([&] {
        ++calls;
        ev.remove(self);
    });
    ev.add([&] { ++calls; }, &owner);
    ev.add([&] { ++calls; }, &owner);
    ev.raise();
    EXPECT_EQ(calls, 3);
    ev.remove(&owner);
    ev.raise();
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(ev.listenerCount(), 0u);
}

TEST(HandleTest, HandleReadsAsNoneOnceItsTargetIsGone) {
    struct Thing : engine::EngineObject {};
    engine::Handle<Thing> h;
    EXPECT_FALSE(h);
    {
        // The inner block ends t's life while h lives on, which is the case the last two checks
        // need.
        Thing t;
        h = &t;
        engine::Handle<Thing> copy = h;
        EXPECT_EQ(copy.get(), &t);
    }
    EXPECT_FALSE(h);
    EXPECT_EQ(h.get(), nullptr);
}
