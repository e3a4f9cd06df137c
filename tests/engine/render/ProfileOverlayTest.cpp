// The F3 overlay's frames a second: frames presented over the wall-clock time they
// took, whatever each frame's own work was.

#include <gtest/gtest.h>

#include "engine/render/ProfileOverlay.h"

namespace {

TEST(ProfileOverlayTest, FramesASecondAreFramesPresentedOverWallTime) {
    engine::ProfileOverlay overlay;
    engine::FrameProfile quick;
    quick.total = 2.1;  // the frame's work: 476 a second if nothing else took time
    EXPECT_EQ(overlay.framesPerSecond(), 0.0) << "no rate from fewer than two frames";
    // Presented 64 times a second (a cap, vsync or a slow window system waits between).
    for (int i = 0; i < 300; ++i)
        overlay.record(quick, 1000.0 + i / 64.0);
    EXPECT_NEAR(overlay.framesPerSecond(), 64.0, 1e-6);
    EXPECT_NEAR(overlay.frameTimeQuantile(0.5), 2.1, 1e-6) << "the frame times stay the work's";
    // The rate follows the kept frames only: the last 240 at 30 a second.
    for (int i = 1; i <= 240; ++i)
        overlay.record(quick, 1000.0 + 299 / 64.0 + i / 30.0);
    EXPECT_NEAR(overlay.framesPerSecond(), 30.0, 1e-6);
}

}  // namespace
