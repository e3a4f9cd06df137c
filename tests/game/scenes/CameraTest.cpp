// The follow camera and the shake of the match camera.

#include "MatchFixture.h"

#include "engine/render/Camera.h"
#include "game/effects/ShakeCamera.h"
#include "game/match/FixedFollowCamera.h"

using engine::Vec3;

// The two effects sit on different objects, so each can be checked alone. The rig carries the
// follow component and is judged by its position; its child camera carries the shake, which is
// judged by the viewport rect, with (0, 0, 1, 1) as the rest state. Enabling the shake starts it,
// and it disables itself when its time runs out.
class CameraTest : public MatchFixture {
protected:
    void SetUp() override {
        MatchFixture::SetUp();
        startMatch();
        rig = engine::find("Main Cameraobj");
        follow = rig->getComponent<FixedFollowCamera>();
        car = engine::find("player");
    }
    engine::GameObject* rig = nullptr;
    engine::GameObject* car = nullptr;
    FixedFollowCamera* follow = nullptr;
};

TEST_F(CameraTest, TheRigCatchesUpWithTheCarAndAFrozenAxisStaysPut) {
    EXPECT_TRUE(follow->enabled()) << "the car switches its camera on when it spawns";
    const Vec3 offset = follow->offset;
    EXPECT_EQ(offset, Vec3(-5.0f, 0.0f, -14.0f));
    follow->freazeX = true;
    const float rigX = rig->transform().position().x;
    car->transform().setPosition(car->transform().position() + Vec3(30, 0, 20));
    seconds(0.1f);
    // The car jumped 20 along z, so after 0.1 s a gap between 1 and 20 means the rig has moved but
    // not arrived.
    const float partway = rig->transform().position().z;
    seconds(1.5f);
    const Vec3 goal = car->transform().position() + offset;
    EXPECT_EQ(rig->transform().position().x, rigX) << "frozen";
    EXPECT_LT(std::abs(partway - goal.z), 20.0f);
    EXPECT_GT(std::abs(partway - goal.z), 1.0f) << "smoothed, not snapped";
    EXPECT_NEAR(rig->transform().position().z, goal.z, 0.05f);
}

// The checks come about 0.55 s after the first trigger. A restart at the second one would keep the
// shake running until about 0.73 s.
TEST_F(CameraTest, AShakeRunsHalfASecondAndASecondTriggerDoesNotRestartIt) {
    engine::GameObject* cam = engine::find("Main Cameraobj/Main Camera");
    auto* shake = cam->getComponent<ShakeCamera>();
    auto* camera = cam->getComponent<engine::Camera>();
    EXPECT_FALSE(shake->enabled());
    shake->setEnabled(true);
    frames(2);
    EXPECT_NE(camera->rect, engine::Vec4(0, 0, 1, 1)) << "the jitter starts at once";
    EXPECT_GE(camera->rect.x, -0.005f);
    EXPECT_LE(camera->rect.x, 0.01f);
    seconds(0.2f);
    shake->setEnabled(true);  // a second explosion 0.2 s later
    seconds(0.32f);
    EXPECT_FALSE(shake->enabled()) << "one shake of 0.5 s, not two";
    EXPECT_EQ(camera->rect, engine::Vec4(0, 0, 1, 1));
}

TEST_F(CameraTest, AFrameLongerThanWhatIsLeftEndsTheShakeWithoutALastJitter) {
    engine::GameObject* cam = engine::find("Main Cameraobj/Main Camera");
    auto* shake = cam->getComponent<ShakeCamera>();
    auto* camera = cam->getComponent<engine::Camera>();
    shake->setEnabled(true);
    // shakeTime counts down the time left. Stopping at 0.1 or less leaves the shake still running,
    // and the next frame is then made 0.05 s longer than the remainder.
    while (shake->shakeTime > 0.1f)
        frames(1);
    // Read while the camera is still jittering, so the full rect afterwards must come from the
    // long frame.
    const engine::Vec4 before = camera->rect;
    eng->runFrame(shake->shakeTime + 0.05f);
    EXPECT_FALSE(shake->enabled());
    EXPECT_EQ(camera->rect, engine::Vec4(0, 0, 1, 1));
    EXPECT_NE(before, engine::Vec4(0, 0, 1, 1));
}

// Reduced motion: the camera holds still through a whole explosion's shake, which
// still runs its half second (what the match knows of it is unchanged).
TEST_F(CameraTest, ReducedMotionStopsTheShake) {
    engine::GameObject* cam = engine::find("Main Cameraobj/Main Camera");
    auto* shake = cam->getComponent<ShakeCamera>();
    auto* camera = cam->getComponent<engine::Camera>();
    // Switched on in the middle of a shake, the camera settles at once.
    shake->setEnabled(true);
    frames(2);
    ASSERT_NE(camera->rect, engine::Vec4(0, 0, 1, 1));
    eng->settings().reducedMotion = true;
    eng->settingsChanged();
    seconds(0.1f);
    EXPECT_EQ(camera->rect, engine::Vec4(0, 0, 1, 1));
    // Together with the frames before it this passes the half second, so the first shake has ended
    // and the next enable starts a new one.
    seconds(0.5f);
    ASSERT_FALSE(shake->enabled());

    shake->setEnabled(true);
    int shakingFrames = 0;
    // The cap of 60 frames makes a shake that never ends fail the count below instead of hanging
    // the test; half a second at 60 frames per second is 30.
    while (shake->enabled() && shakingFrames < 60) {
        frames(1);
        ++shakingFrames;
        ASSERT_EQ(camera->rect, engine::Vec4(0, 0, 1, 1)) << "frame " << shakingFrames;
    }
    EXPECT_EQ(shakingFrames, 30) << "the shake's half second still passes";

    // Switched off again, the next explosion shakes as before.
    eng->settings().reducedMotion = false;
    eng->settingsChanged();
    shake->setEnabled(true);
    frames(2);
    EXPECT_NE(camera->rect, engine::Vec4(0, 0, 1, 1));
}
