// The services' callbacks: on the main thread, in a later frame than their cause,
// after their delay, never inside the call, and not through a destroyed object.

#include "engine/core/GameObject.h"
#include "tests/engine/sdk/SdkFixture.h"

namespace {

using QueueTest = SdkFixture;

TEST_F(QueueTest, ACallbackComesInALaterFrameNeverInsideThePost) {
    int calls = 0;
    engine::SdkSystem::post(0.0f, [&] { ++calls; });
    EXPECT_EQ(calls, 0);
    frames(1);
    EXPECT_EQ(calls, 1);
    // Posted from inside a callback: waits for the frame after.
    engine::SdkSystem::post(0.0f, [&] { engine::SdkSystem::post(0.0f, [&] { calls += 10; }); });
    frames(1);
    EXPECT_EQ(calls, 1);
    frames(1);
    EXPECT_EQ(calls, 11);
}

TEST_F(QueueTest, DelaysRunOnUnscaledTimeInOrder) {
    std::string order;
    engine::SdkSystem::post(0.5f, [&] { order += "b"; });
    engine::SdkSystem::post(0.2f, [&] { order += "a"; });
    eng.time().timeScale = 0.0f;  // the services go on while the game stands still
    seconds(0.3f);
    EXPECT_EQ(order, "a");
    seconds(0.3f);
    EXPECT_EQ(order, "ab");
    EXPECT_EQ(engine::SdkSystem::pendingCount(), 0u);
}

TEST_F(QueueTest, ACallbackThroughADestroyedObjectIsDropped) {
    engine::GameObject* kept = engine::createObject("kept");
    engine::GameObject* gone = engine::createObject("gone");
    int keptCalls = 0, goneCalls = 0;
    engine::SdkSystem::post(
        0.1f, [&] { ++keptCalls; }, kept);
    engine::SdkSystem::post(
        0.1f, [&] { ++goneCalls; }, gone);
    engine::destroy(gone);
    seconds(0.2f);
    EXPECT_EQ(keptCalls, 1);
    EXPECT_EQ(goneCalls, 0);
}

}  // namespace
