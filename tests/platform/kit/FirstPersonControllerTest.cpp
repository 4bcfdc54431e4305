// The first-person controller: look, sensitivities, the rifle's view kicks,
// gun camera, breath and aim noise, and walking.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "RigScene.h"
#include "platform/core/Registry.h"
#include "platform/kit/TouchZone.h"

namespace kit_test {
namespace {

// The look step of the touch controls: the aim pad's drag, y turned up,
// times 0.05 per pixel, handed to the controller each frame.
class AimPad : public Component {
public:
    TouchZone zone;
    FirstPersonController* fps = nullptr;
    Vec2 dragSum{};
    void onFrame() override {
        Vec2 d = zone.dragDirection();
        dragSum += d;
        fps->look(Vec2(d.x, -d.y) * 0.05f);
    }
};

struct ControllerTest : RigScene {
    ControllerTest() { buildRig(); }

    AimPad& aimPad() {
        auto& pad = *object("Controls").addComponent<AimPad>();
        pad.fps = fps;
        pad.zone.rect = {0, 0, float(kScreenW), float(kScreenH)};  // the whole screen
        return pad;
    }
    // Holds a look input for `n` frames.
    void lookFor(int n, Vec2 input) {
        for (int i = 0; i < n; ++i) {
            fps->look(input);
            frames(1);
        }
    }
};

// "dragging right turns right and dragging up looks up"
TEST_F(ControllerTest, ADragRightTurnsTheViewRightAndADragUpLooksUp) {
    AimPad& pad = aimPad();
    input.pressTouch(1, {400, 300});
    frames(1);
    for (int i = 1; i <= 4; ++i) {
        input.moveTouch(1, {400.f + 10.f * float(i), 300});
        frames(1);
    }
    frames(60);
    EXPECT_GT(fps->yaw(), 5.f);
    EXPECT_GT(viewForward().x, 0.1f) << "turned right";
    EXPECT_NEAR(fps->targetYaw(), 15.f * 0.05f * pad.dragSum.x, 1e-3f);
    EXPECT_NEAR(fps->pitch(), 0.f, 1e-4f);

    input.moveTouch(1, {440, 320});  // up the screen (screen y grows upwards)
    frames(60);
    EXPECT_GT(fps->pitch(), 1.f);
    EXPECT_GT(viewForward().y, 0.02f) << "looks up";
    EXPECT_NEAR(fps->targetPitch(), -15.f * 0.05f * pad.dragSum.y, 1e-3f);
}

TEST_F(ControllerTest, WithNoFingerOnTheAimPadTheViewStopsTurning) {
    aimPad();
    input.pressTouch(1, {400, 300});
    frames(1);
    input.moveTouch(1, {430, 300});
    frames(1);
    input.releaseTouch(1);
    frames(120);
    float settled = fps->yaw();
    frames(60);
    EXPECT_FLOAT_EQ(fps->yaw(), settled);
}

// "On every frame it adds the horizontal look input x horizontal sensitivity x
// horizontal multiplier to its target yaw, and the vertical input x vertical
// sensitivity x vertical multiplier to its target pitch"
TEST_F(ControllerTest, LookInputTimesSensitivityTimesMultiplierEachFrame) {
    struct Case {
        float sensX, sensY, multX, multY;
        float yawPerFrame, pitchPerFrame;
    };
    const Case cases[] = {
        {15, 15, 1, 1, 3.f, 1.5f},        // defaults
        {10, 4, 0.5f, 0.25f, 1.f, 0.1f},  // zoomed rifle, player's own settings
        {0, 15, 1, 1, 0.f, 1.5f},         // horizontal slider at 0: that axis stops
        {15, 0, 1, 1, 3.f, 0.f},          // vertical slider at 0
        {0, 0, 1, 1, 0.f, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sensX << " " << c.sensY << " " << c.multX << " " << c.multY);
        float yaw0 = fps->targetYaw(), pitch0 = fps->targetPitch();
        fps->sensitivityX = c.sensX;
        fps->sensitivityY = c.sensY;
        fps->sensitivityXMult = c.multX;
        fps->sensitivityYMult = c.multY;
        lookFor(5, {0.2f, 0.1f});
        EXPECT_NEAR(fps->targetYaw() - yaw0, 5 * c.yawPerFrame, 1e-4f);
        EXPECT_NEAR(fps->targetPitch() - pitch0, 5 * c.pitchPerFrame, 1e-4f);
        frames(60);
        if (c.yawPerFrame == 0.f) {
            EXPECT_NEAR(fps->yaw(), yaw0, 1e-4f);
        }
        if (c.pitchPerFrame == 0.f) {
            EXPECT_NEAR(fps->pitch(), pitch0, 1e-4f);
        }
    }
}

TEST_F(ControllerTest, SensitivitiesDefaultToFifteen) {
    EXPECT_EQ(fps->sensitivityX, 15.f);
    EXPECT_EQ(fps->sensitivityY, 15.f);
    EXPECT_EQ(fps->sensitivityXMult, 1.f);
    EXPECT_EQ(fps->sensitivityYMult, 1.f);
}

TEST_F(ControllerTest, ALookInputIsUsedOnceAndInputsOfOneFrameAddUp) {
    fps->lookSmoothing = 0;
    fps->look({0.2f, 0});
    fps->look({0.1f, 0});  // a second input component in the same frame
    frames(1);
    EXPECT_NEAR(fps->yaw(), 4.5f, 1e-4f);
    frames(5);
    EXPECT_NEAR(fps->yaw(), 4.5f, 1e-4f) << "no input: no further turn";
}

TEST_F(ControllerTest, TheViewEasesTowardsItsTargetAndTurnsAtOnceWithoutSmoothing) {
    fps->look({1, 0});
    frames(1);
    EXPECT_GT(fps->yaw(), 0.f);
    EXPECT_LT(fps->yaw(), 15.f);
    float previous = fps->yaw();
    for (int i = 0; i < 30; ++i) {
        frames(1);
        EXPECT_GT(fps->yaw(), previous);
        previous = fps->yaw();
    }
    EXPECT_NEAR(fps->yaw(), 15.f, 0.01f);
    EXPECT_NEAR(shownYaw(), 15.f, 0.01f);

    fps->lookSmoothing = 0;
    fps->look({-1, 0});
    frames(1);
    EXPECT_NEAR(fps->yaw(), 0.f, 1e-4f);
}

TEST_F(ControllerTest, PitchStopsAtTheLimit) {
    fps->lookSmoothing = 0;
    lookFor(20, {0, 1});
    EXPECT_FLOAT_EQ(fps->targetPitch(), 80.f);
    EXPECT_NEAR(shownPitch(), 80.f, 1e-3f);
    lookFor(20, {0, -1});
    EXPECT_FLOAT_EQ(fps->targetPitch(), -80.f);
    EXPECT_NEAR(viewForward().y, -std::sin(80.f * kDeg2Rad), 1e-4f);
}

TEST_F(ControllerTest, TheRigTurnsAndTheCameraTilts) {
    fps->lookSmoothing = 0;
    fps->look({2, 1});  // 30 right, 15 up
    frames(1);
    EXPECT_NEAR(mathf::wrapAngle(rig->transform().eulerAngles().y), 30.f, 1e-3f);
    EXPECT_NEAR(mathf::wrapAngle(rig->transform().eulerAngles().x), 0.f, 1e-3f) << "the rig stays upright";
    EXPECT_NEAR(shownPitch(), 15.f, 1e-3f);
}

// "the stun operation (sets a vertical view kick in degrees that the
// controller adds to the view and lets decay by one twentieth of its value
// per frame)"
TEST_F(ControllerTest, StunKicksTheViewUpAndDecaysATwentiethPerFrame) {
    for (float dt : {1.f / 30.f, 1.f / 60.f, 1.f / 144.f}) {
        SCOPED_TRACE("dt " + std::to_string(dt));
        fps->stun(10.f);
        float expected = 10.f;
        for (int frame = 0; frame < 30; ++frame) {
            frames(1, dt);
            EXPECT_NEAR(shownPitch(), expected, 1e-3f) << "frame " << frame;
            expected *= 19.f / 20.f;
            EXPECT_NEAR(fps->stunKick(), expected, 1e-4f) << "frame " << frame;
        }
        EXPECT_NEAR(fps->pitch(), 0.f, 1e-5f) << "the kick never moves the aim itself";
        frames(200);
    }
}

TEST_F(ControllerTest, ANewStunReplacesTheKickLeft) {
    fps->stun(10.f);
    frames(5);
    fps->stun(2.f);
    frames(1);
    EXPECT_NEAR(shownPitch(), 2.f, 1e-3f);
}

// "the force-camera-rotation operation (sets an extra camera rotation in Euler
// degrees that the controller eases back to zero)"
TEST_F(ControllerTest, AForcedCameraRotationEasesBackToZero) {
    fps->forceRotation({0, 0, 20});
    frames(1);
    EXPECT_NEAR(shownRoll(), 20.f, 1e-3f);
    float previous = shownRoll();
    for (int i = 0; i < 90; ++i) {
        frames(1);
        EXPECT_LT(shownRoll(), previous);
        EXPECT_GE(shownRoll(), 0.f);
        previous = shownRoll();
    }
    EXPECT_NEAR(shownRoll(), 0.f, 0.01f);
    EXPECT_NEAR(fps->forcedRotation().z, 0.f, 0.01f);

    fps->forceRotation({0, 0, -5});  // the bolt's back swing
    frames(1);
    EXPECT_NEAR(shownRoll(), -5.f, 1e-3f);
    frames(90);
    EXPECT_NEAR(shownRoll(), 0.f, 0.01f);
}

TEST_F(ControllerTest, AForcedRotationTakesTheSameTimeAtAnyFrameRate) {
    auto rollAfter = [&](float seconds, float dt) {
        fps->forceRotation({0, 0, 20});
        frames(int(std::lround(seconds / dt)), dt);
        float roll = fps->forcedRotation().z;
        frames(300);
        return roll;
    };
    float at30 = rollAfter(0.2f, 1.f / 30.f);
    float at120 = rollAfter(0.2f, 1.f / 120.f);
    EXPECT_GT(at30, 1.f);
    EXPECT_LT(at30, 19.f);
    EXPECT_NEAR(at30, at120, 0.05f);
}

// "the hide-gun operation (switches the camera that renders the held gun on or off)"
TEST_F(ControllerTest, HideGunSwitchesTheGunCamera) {
    fps->hideGun(false);
    EXPECT_FALSE(gunCamera->enabled());
    EXPECT_TRUE(view->enabled()) << "the view camera is not touched";
    fps->hideGun(true);
    EXPECT_TRUE(gunCamera->enabled());
    fps->gunCamera = nullptr;
    fps->hideGun(false);  // a rig without a gun camera: nothing to switch
}

TEST_F(ControllerTest, FindsTheViewCameraBelowTheRigWhenNoneIsAuthored) {
    EXPECT_EQ(fps->viewCamera.get(), view);
}

// "calls the hold-breath operation ... with noiseMult as a float (the target
// of the aim-noise multiplier; the controller eases towards it)"
TEST_F(ControllerTest, HoldBreathEasesTheNoiseMultiplierToItsTarget) {
    EXPECT_FLOAT_EQ(fps->noiseMult(), 1.f);
    fps->holdBreath(0.f);
    float previous = fps->noiseMult();
    for (int i = 0; i < 10; ++i) {
        frames(1);
        EXPECT_LT(fps->noiseMult(), previous);
        previous = fps->noiseMult();
    }
    EXPECT_GT(fps->noiseMult(), 0.f) << "eased, not set";
    frames(180);
    EXPECT_NEAR(fps->noiseMult(), 0.f, 1e-3f);
    fps->holdBreath(1.f);
    frames(180);
    EXPECT_NEAR(fps->noiseMult(), 1.f, 1e-3f);
}

// "its aim-noise switch (random aim wander while set)"
TEST_F(ControllerTest, AimNoiseWandersTheViewWhileSetAndSettlesWhenCleared) {
    fps->aimNoise = true;
    std::vector<Vec2> offsets;
    Vec3 last = viewForward();
    int changedFrames = 0;
    for (int i = 0; i < 180; ++i) {
        frames(1);
        offsets.push_back(fps->noiseOffset());
        Vec3 now = viewForward();
        if ((now - last).length() > 1e-6f) ++changedFrames;
        last = now;
        EXPECT_LE(fps->noiseOffset().length(), fps->noiseAmplitude + 1e-4f);
    }
    EXPECT_GT(changedFrames, 150) << "the view keeps moving with no input";
    float widest = 0;
    for (Vec2 o : offsets) widest = std::max(widest, o.length());
    EXPECT_GT(widest, 0.2f * fps->noiseAmplitude);
    EXPECT_FLOAT_EQ(fps->targetYaw(), 0.f) << "the wander is on the view, not the aim target";

    fps->aimNoise = false;
    frames(120);
    EXPECT_LT(fps->noiseOffset().length(), 1e-3f);
}

TEST_F(ControllerTest, HoldingBreathStillsTheWander) {
    fps->aimNoise = true;
    fps->holdBreath(0.f);
    frames(240);
    float widest = 0;
    for (int i = 0; i < 120; ++i) {
        frames(1);
        widest = std::max(widest, fps->noiseOffset().length());
    }
    EXPECT_LT(widest, 0.01f * fps->noiseAmplitude);
}

TEST(ControllerNoise, IsTheSameForTheSameSeed) {
    auto wander = [](uint64_t seed) {
        Engine engine{EngineConfig{seed, Screen{kScreenW, kScreenH}}};
        SceneObject& rig = engine.createObject("Player");
        engine.createObject("Main Camera", &rig).addComponent<Camera>();
        auto* fps = rig.addComponent<FirstPersonController>();
        fps->aimNoise = true;
        std::vector<float> xs;
        for (int i = 0; i < 60; ++i) {
            engine.step(kFrame);
            xs.push_back(fps->noiseOffset().x);
        }
        return xs;
    };
    EXPECT_EQ(wander(3), wander(3));
    EXPECT_NE(wander(3), wander(4));
}

// "its view-angle change of the last frame (the Euler angles of its camera now
// minus those of the previous frame, in degrees)"
TEST_F(ControllerTest, ViewAngleDeltaIsTheCamerasTurnOverTheLastFrame) {
    fps->lookSmoothing = 0;
    frames(1);
    fps->look({1, 0.5f});  // 15 right, 7.5 up
    frames(1);
    Vec3 d = fps->viewAngleDelta();
    EXPECT_NEAR(d.y, 15.f, 1e-3f);
    EXPECT_NEAR(d.x, -7.5f, 1e-3f) << "looking up is a negative turn about x";
    EXPECT_NEAR(d.z, 0.f, 1e-3f);
    frames(1);
    expectNear(fps->viewAngleDelta(), {}, 1e-4f, "still");

    fps->look({-2, 0});  // from 15 to -15: across north, a 30 degree turn, not 330
    frames(1);
    EXPECT_NEAR(fps->viewAngleDelta().y, -30.f, 1e-3f);
}

// "its move operation (a direction vector in the player's local frame: x
// sideways, z forward)"
TEST_F(ControllerTest, MovesAlongTheRigsOwnFrame) {
    fps->lookSmoothing = 0;
    Vec3 start = rig->transform().position();
    for (int i = 0; i < 60; ++i) {
        fps->move({0, 0, 1});
        frames(1);
    }
    expectNear(rig->transform().position() - start, {0, 0, fps->walkSpeed}, 1e-3f, "one second forward");
    expectNear(fps->moveDirection(), {0, 0, 1}, 1e-6f);
    expectNear(fps->velocity(), {0, 0, fps->walkSpeed}, 1e-3f);

    fps->look({6, 0});  // face +x
    frames(1);
    start = rig->transform().position();
    for (int i = 0; i < 60; ++i) {
        fps->move({0, 0, 1});
        frames(1);
    }
    expectNear(rig->transform().position() - start, {fps->walkSpeed, 0, 0}, 1e-2f, "forward is now +x");

    frames(1);
    expectNear(fps->moveDirection(), {}, 1e-6f, "no stick, no move");
    expectNear(fps->velocity(), {}, 1e-6f);
}

TEST_F(ControllerTest, AFullDiagonalStickWalksNoFasterThanStraight) {
    fps->move({1, 0, 1});
    frames(1);
    EXPECT_NEAR(fps->moveDirection().length(), 1.f, 1e-5f);
    EXPECT_NEAR(fps->velocity().length(), fps->walkSpeed, 1e-3f);
}

TEST_F(ControllerTest, StunAndHideGunAreNamedOperations) {
    EXPECT_TRUE(fps->callOperation("Stun", OpArg::of(4.f)));
    EXPECT_FLOAT_EQ(fps->stunKick(), 4.f);
    EXPECT_TRUE(fps->callOperation("HideGun", OpArg::of(false)));
    EXPECT_FALSE(gunCamera->enabled());
}

TEST_F(ControllerTest, ADisabledControllerHoldsTheViewAndPicksUpWhenEnabledAgain) {
    fps->lookSmoothing = 0;
    fps->setEnabled(false);  // a dialog is shown
    fps->stun(10.f);
    frames(10);
    EXPECT_FLOAT_EQ(fps->stunKick(), 10.f);
    EXPECT_FLOAT_EQ(fps->yaw(), 0.f);
    fps->setEnabled(true);
    fps->look({1, 0});
    frames(1);
    EXPECT_NEAR(fps->yaw(), 15.f, 1e-4f);
    EXPECT_NEAR(fps->stunKick(), 9.5f, 1e-4f);
    frames(1);
    EXPECT_NEAR(fps->stunKick(), 9.025f, 1e-4f) << "one decay step per frame, not two";
}

// Input components that come before or after the controller on the rig
// turn the view in the frame they ask.
class LookEveryFrame : public Component {
public:
    FirstPersonController* fps = nullptr;
    void onFrame() override { fps->look({0.1f, 0}); }
};

TEST_F(ControllerTest, InputFromAnyComponentOrderTurnsTheViewInTheSameFrame) {
    fps->lookSmoothing = 0;
    auto* after = rig->addComponent<LookEveryFrame>();  // runs after the controller
    after->fps = fps;
    frames(1);
    EXPECT_NEAR(fps->yaw(), 1.5f, 1e-4f);
    frames(1);
    EXPECT_NEAR(fps->yaw(), 3.f, 1e-4f);
}

// The rig on the ground with its character body.
struct WalkingTest : RigScene {
    WalkingTest() { buildRig(true); }
    void walk(int n, Vec3 stick, bool jump = false) {
        for (int i = 0; i < n; ++i) {
            fps->move(stick);
            fps->jump(jump);
            frames(1);
        }
    }
};

TEST_F(WalkingTest, WalksOverTheGroundAtWalkingSpeed) {
    walk(30, {});
    ASSERT_TRUE(fps->isGrounded());
    float groundY = rig->transform().position().y;
    walk(60, {1, 0, 0});  // strafe right
    EXPECT_NEAR(rig->transform().position().x, fps->walkSpeed, 0.2f);
    // within the small gap the character body keeps to surfaces
    EXPECT_NEAR(rig->transform().position().y, groundY, 0.1f) << "stays on the ground";
    EXPECT_NEAR(fps->velocity().x, fps->walkSpeed, 0.2f) << "the character body's velocity";
    EXPECT_TRUE(fps->isGrounded());
}

TEST_F(WalkingTest, JumpsWhileGroundedAndLandsAgain) {
    walk(30, {});
    float groundY = rig->transform().position().y;
    walk(1, {}, true);
    float highest = groundY;
    for (int i = 0; i < 90; ++i) {
        walk(1, {});
        highest = std::max(highest, rig->transform().position().y);
    }
    // v^2 / 2g = 25 / 40
    EXPECT_NEAR(highest - groundY, fps->jumpSpeed * fps->jumpSpeed / (2 * fps->gravity), 0.1f);
    EXPECT_NEAR(rig->transform().position().y, groundY, 0.1f);
    EXPECT_TRUE(fps->isGrounded());
}

TEST_F(WalkingTest, NoJumpInTheAir) {
    walk(30, {});
    float groundY = rig->transform().position().y;
    walk(1, {}, true);
    walk(10, {}, true);  // held on: lands before it can jump again
    float peakFirst = 0;
    for (int i = 0; i < 20; ++i) {
        walk(1, {});
        peakFirst = std::max(peakFirst, rig->transform().position().y - groundY);
    }
    EXPECT_LT(peakFirst, 0.7f) << "one jump's height, not two stacked";
}

}  // namespace
}  // namespace kit_test
