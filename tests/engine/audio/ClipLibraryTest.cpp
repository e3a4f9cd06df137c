// The clip library: an unknown name warns once, added clips are made on first use
// and found by name.

#include "engine/audio/ClipLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "AudioTestSupport.h"

using engine::ClipLibrary;

TEST(ClipLibrary, UnknownNamesWarnOnceAndAddedClipsAreFound) {
    engine::Log::takeCaptured();
    EXPECT_EQ(ClipLibrary::find("no_such_clip"), nullptr);
    EXPECT_EQ(ClipLibrary::find("no_such_clip"), nullptr);
    const auto lines = engine::Log::takeCaptured();
    EXPECT_EQ(std::count_if(
                  lines.begin(), lines.end(),
                  [](const std::string& l) { return l.find("no_such_clip") != std::string::npos; }),
              1);
    EXPECT_FALSE(ClipLibrary::has("no_such_clip"));

    int made = 0;
    ClipLibrary::add("test_tone", [&made] {
        ++made;
        return std::vector<float>(100, 0.1f);
    });
    EXPECT_TRUE(ClipLibrary::has("test_tone"));
    EXPECT_EQ(made, 0);  // made on first use, not on registration
    EXPECT_EQ(ClipLibrary::find("test_tone")->frames(), 100u);
    ClipLibrary::find("test_tone");
    EXPECT_EQ(made, 1);

    ClipLibrary::add(audiotest::constantClip("ready_made", 0.01));
    EXPECT_EQ(ClipLibrary::find("ready_made")->frames(), 480u);
}

// With the worker off (a run without a sound device), a clip whose recipe declared its
// length answers its length without being made, and reading its samples makes it once.
TEST(ClipLibrary, DeclaredLengthIsKnownBeforeTheSamplesAndNothingIsMadeUnread) {
    ASSERT_TRUE(ClipLibrary::backgroundSynthesis());
    ClipLibrary::setBackgroundSynthesis(false);
    int made = 0;
    ClipLibrary::add(
        "declared_tone",
        [&made] {
            ++made;
            return std::vector<float>(2400, 0.1f);
        },
        2400);
    const engine::ClipPtr clip = ClipLibrary::find("declared_tone");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->frames(), 2400u);
    EXPECT_DOUBLE_EQ(clip->duration(), 0.05);
    EXPECT_FALSE(clip->made());
    EXPECT_EQ(made, 0);

    EXPECT_EQ(clip->samples().size(), 2400u);
    EXPECT_EQ(ClipLibrary::find("declared_tone")->samples().size(), 2400u);
    EXPECT_EQ(made, 1);
    ClipLibrary::setBackgroundSynthesis(true);
}

// A window holds the worker over its first frame: a clip asked for meanwhile waits in
// the queue (its samples are still there for a reader, made there and then), and the
// worker makes it once let go.
TEST(ClipLibrary, AHeldWorkerLeavesClipsToReadersUntilLetGo) {
    ClipLibrary::holdBackgroundSynthesis(true);
    const auto tone = [] { return std::vector<float>(480, 0.1f); };
    ClipLibrary::add("held_read", tone, 480);
    ClipLibrary::add("held_queued", tone, 480);
    const engine::ClipPtr read = ClipLibrary::find("held_read");
    const engine::ClipPtr queued = ClipLibrary::find("held_queued");
    EXPECT_EQ(read->samples().size(), 480u);
    EXPECT_EQ(queued->frames(), 480u);

    ClipLibrary::holdBackgroundSynthesis(false);
    for (int i = 0; i < 5000 && !queued->made(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(queued->made());
}
