// Keyframes of playing clips moving the transforms below a clip player,
// blended during a cross-fade.
#include <gtest/gtest.h>

#include <cstring>

#include "AnimTestScene.h"
#include "platform/anim/PoseBlend.h"
#include "platform/core/Log.h"

using namespace platform;
using namespace animtest;

namespace {

// Clips made of keyframes are played on a small chain, Soldier over Arm over Hand, and the tests
// read the local transforms they produce. The player sits on Soldier, and curve paths are relative
// to it. Expected values follow from the time played and, when several clips or curves reach one
// bone, from their weights. Two further tests go below or beyond a single player: one compares
// PoseBlend's two ways of posing directly, the other sets two players on one bone.
struct Rig {
    AnimScene scene;
    SceneObject& soldier = scene.engine.createObject("Soldier");
    SceneObject& arm = scene.engine.createObject("Arm", &soldier);
    SceneObject& hand = scene.engine.createObject("Hand", &arm);
    Animation* anim = soldier.addComponent<Animation>();
};

TEST(ClipPose, KeysMoveTheTransformAtTheirPath) {
    Rig rig;
    rig.anim->clips = {makeLift("Raise", 1.f, WrapMode::Once, "Arm/Hand", 0.f, 2.f)};
    rig.anim->Play("Raise");
    rig.scene.runSeconds(0.5f);
    EXPECT_NEAR(rig.hand.transform().localPosition().y, 1.f, 0.02f);
    // 1.5 s in all is well past the end. The final pose must be exactly the last key, although the
    // clip stops in that frame and its time may overshoot.
    rig.scene.runSeconds(1.f);
    EXPECT_FLOAT_EQ(rig.hand.transform().localPosition().y, 2.f) << "a once clip ends on its last key";
    EXPECT_FLOAT_EQ(rig.arm.transform().localPosition().y, 0.f);
}

// A bone shot off (destroyed) mid-clip is left alone from then on, while the
// clip goes on moving the others; a bone moved elsewhere is still driven.
TEST(ClipPose, ABoneDestroyedOrMovedMidClip) {
    Rig rig;
    SceneObject& leg = rig.scene.engine.createObject("Leg", &rig.soldier);
    auto clip = makeLift("Walk", 1.f, WrapMode::Loop, "Arm/Hand", 0.f, 1.f);
    clip->curve("Leg").position = {{0.f, {0, 0, 0}}, {1.f, {0, 2, 0}}};
    clip->curve("Arm").position = {{0.f, {0, 0, 0}}, {1.f, {0, 3, 0}}};
    rig.anim->clips = {clip};
    rig.anim->Play("Walk");
    rig.scene.runSeconds(0.25f);
    rig.scene.engine.destroy(&rig.hand);
    SceneObject& elsewhere = rig.scene.engine.createObject("Elsewhere");
    // Leg no longer lies under Soldier but must still be driven, so its path cannot be looked up
    // afresh each frame.
    leg.transform().setParent(&elsewhere.transform(), false);
    rig.scene.runSeconds(0.25f);
    // After 0.5 s Arm is half way to 3 and Leg half way to 2. At 0.75 s Leg must reach 1.5 with
    // both other bones gone.
    EXPECT_NEAR(rig.arm.transform().localPosition().y, 1.5f, 0.06f);
    EXPECT_NEAR(leg.transform().localPosition().y, 1.f, 0.04f);
    rig.scene.engine.destroy(&rig.arm);
    rig.scene.runSeconds(0.25f);
    EXPECT_NEAR(leg.transform().localPosition().y, 1.5f, 0.04f);
}

TEST(ClipPose, AnEmptyPathMovesThePlayersOwnObject) {
    Rig rig;
    rig.anim->clips = {makeLift("Bob", 1.f, WrapMode::Loop, "", 0.f, 1.f)};
    rig.anim->Play("Bob");
    rig.scene.runSeconds(1.25f);
    // 1.25 s of a 1 s loop wraps to 0.25, and the lift from 0 to 1 gives the same height.
    EXPECT_NEAR(rig.soldier.transform().localPosition().y, 0.25f, 0.02f);
}

TEST(ClipPose, RotationAndScaleKeys) {
    Rig rig;
    auto clip = makeClip("Turn", 1.f, WrapMode::Once);
    auto& c = clip->curve("Arm");
    c.rotation = {{0.f, {0, 0, 0}}, {1.f, {0, 90, 0}}};
    c.scale = {{0.f, {1, 1, 1}}, {1.f, {3, 3, 3}}};
    rig.anim->clips = {clip};
    rig.anim->Play("Turn");
    // Half way, the yaw is 45 of 90 degrees and the scale is 1 + 0.5 * 2 = 2.
    rig.scene.runSeconds(0.5f);
    EXPECT_NEAR(rig.arm.transform().localEulerAngles().y, 45.f, 1.5f);
    EXPECT_NEAR(rig.arm.transform().localScale().x, 2.f, 0.05f);
    EXPECT_FLOAT_EQ(rig.arm.transform().localPosition().y, 0.f) << "unkeyed channels keep their value";
}

TEST(ClipPose, PingPongRunsBackAgain) {
    Rig rig;
    rig.anim->clips = {makeLift("Sway", 1.f, WrapMode::PingPong, "Arm", 0.f, 1.f)};
    rig.anim->Play("Sway");
    rig.scene.runSeconds(1.5f);
    EXPECT_NEAR(rig.arm.transform().localPosition().y, 0.5f, 0.03f);
    // At 1.5 s a plain loop would also give 0.5. Only this second look tells them apart: at 1.9 s
    // the way back gives 0.1, a loop 0.9.
    rig.scene.runSeconds(0.4f);
    EXPECT_NEAR(rig.arm.transform().localPosition().y, 0.1f, 0.03f);
}

TEST(ClipPose, ACrossFadeBlendsThePosesByWeight) {
    Rig rig;
    // Both clips hold a constant height, so the arm's height shows the weights alone: 0.1 s into
    // the 0.4 s fade gives 0.25 * 4 = 1, and 0.2 s gives 2.
    rig.anim->clips = {makeLift("Low", 1.f, WrapMode::Loop, "Arm", 0.f, 0.f),
                       makeLift("High", 1.f, WrapMode::Loop, "Arm", 4.f, 4.f)};
    rig.anim->Play("Low");
    rig.scene.runSeconds(0.1f);
    rig.anim->CrossFade("High", 0.4f);
    rig.scene.runSeconds(0.1f);
    EXPECT_NEAR(rig.arm.transform().localPosition().y, 1.f, 0.1f);
    rig.scene.runSeconds(0.1f);
    EXPECT_NEAR(rig.arm.transform().localPosition().y, 2.f, 0.1f);
    rig.scene.runSeconds(0.3f);
    EXPECT_FLOAT_EQ(rig.arm.transform().localPosition().y, 4.f);
}

TEST(ClipPose, BlendedRotationsTakeTheShortWay) {
    Rig rig;
    auto left = makeClip("Left", 1.f, WrapMode::Loop);
    left->curve("Arm").rotation = {{0.f, {0, -40, 0}}};
    auto right = makeClip("Right", 1.f, WrapMode::Loop);
    right->curve("Arm").rotation = {{0.f, {0, 40, 0}}};
    rig.anim->clips = {left, right};
    rig.anim->Play("Left");
    rig.anim->CrossFade("Right", 0.2f);
    // Half way through the fade both weights are equal. The short way from -40 to 40 passes
    // through 0; averaging 320 and 40 instead would turn the arm to 180.
    rig.scene.runSeconds(0.1f);
    // An angle just below 0 may read as nearly 360, so it is wrapped before being compared with 0.
    float yaw = mathf::wrapAngle(rig.arm.transform().localEulerAngles().y);
    EXPECT_NEAR(yaw, 0.f, 3.f);
}

TEST(ClipPose, AMissingPathIsReportedOnceAndSkipped) {
    Rig rig;
    LogCapture log;
    // Arm exists but has no Finger. The path is missed on every one of the 30 frames, yet it is
    // logged once and the clip plays on.
    rig.anim->clips = {makeLift("Wave", 1.f, WrapMode::Loop, "Arm/Finger", 0.f, 1.f)};
    rig.anim->Play("Wave");
    rig.scene.runSeconds(0.5f);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("\"Arm/Finger\""));
    EXPECT_TRUE(rig.anim->IsPlaying("Wave"));
}

// A clip playing alone is written without a blend; the poses must be the
// blend's bit for bit (replays and state checks compare them so), signed
// zeros and weights below 1 included.
TEST(ClipPose, AClipAloneIsPosedExactlyAsTheBlendWouldPoseIt) {
    AnimScene scene;
    SceneObject& blended = scene.engine.createObject("Blended");
    SceneObject& alone = scene.engine.createObject("Alone");
    TransformCurve curve;
    curve.position = {{0.f, {-0.f, 0.9f, -0.f}}, {0.35f, {0.1f, -0.f, 0.407f}}, {0.7f, {-0.f, 0.95f, 0.f}}};
    curve.rotation = {{0.f, {-35.f, -0.f, 0.f}}, {0.35f, {35.f, -40.f, 20.f}}, {0.7f, {-0.f, 0.f, -0.f}}};
    curve.scale = {{0.f, {1.f, 1.f, 1.f}}, {0.7f, {-0.f, 2.f, 0.5f}}};
    // The times fall on keys, between them and past the last one. Both objects carry their pose
    // from one round into the next, so they start each round alike as long as the earlier rounds
    // matched.
    for (float time : {0.f, 0.1f, 0.35f, 0.52f, 0.7f, 2.f})
        for (float weight : {1.f, 0.37f, 0.999f, 1e-3f, 0.f}) {
            PoseBlend blend;
            blend.add(blended.transform(), curve, time, weight);
            blend.apply();
            PoseBlend::poseWeighted(alone.transform(), curve, time, weight);
            const Transform& b = blended.transform();
            const Transform& a = alone.transform();
            Vec3 bp = b.localPosition(), ap = a.localPosition(), bs = b.localScale(), as = a.localScale();
            Quat br = b.localRotation(), ar = a.localRotation();
            // The bytes are compared because == treats -0 and 0 as equal and would miss a changed
            // sign.
            EXPECT_EQ(0, std::memcmp(&bp, &ap, sizeof bp)) << "position at " << time << " weight " << weight;
            EXPECT_EQ(0, std::memcmp(&br, &ar, sizeof br)) << "rotation at " << time << " weight " << weight;
            EXPECT_EQ(0, std::memcmp(&bs, &as, sizeof bs)) << "scale at " << time << " weight " << weight;
        }
}

// Two curves of one clip that drive the same bone are blended as two clips
// would be, not written one over the other.
TEST(ClipPose, TwoCurvesOnOneBoneOfAClipAloneAreBlended) {
    Rig rig;
    auto clip = makeClip("Twice", 1.f, WrapMode::Loop);
    // The curves are filled in directly so that the path "Arm" appears twice in one clip.
    clip->curves.resize(2);
    for (auto& c : clip->curves) c.path = "Arm";
    clip->curves[0].position = {{0.f, {0, 0, 0}}};
    clip->curves[1].position = {{0.f, {0, 4, 0}}};
    rig.anim->clips = {clip};
    rig.anim->Play("Twice");
    rig.scene.runSeconds(0.1f);
    // Equal weights give (0 + 4) / 2 = 2; if the second curve overwrote the first it would be 4.
    EXPECT_FLOAT_EQ(rig.arm.transform().localPosition().y, 2.f);
}

// Two players that pose the same bone: the one added later wins, also
// after the earlier one has played out, rested and started again.
TEST(ClipPose, PlayersPoseInTheOrderTheyCameWhateverRestedBetween) {
    Rig rig;
    rig.anim->clips = {makeLift("Low", 1.f, WrapMode::Loop, "Arm", 1.f, 1.f),
                       makeLift("Blip", 0.1f, WrapMode::Once, "Arm", 1.f, 1.f)};
    // This player is added after the one on Soldier, and its empty path drives the same Arm that
    // the other reaches by name.
    Animation* own = rig.arm.addComponent<Animation>();
    own->clips = {makeLift("High", 1.f, WrapMode::Loop, "", 2.f, 2.f)};
    rig.anim->Play("Blip");
    own->Play("High");
    rig.scene.runSeconds(0.5f);
    ASSERT_FALSE(rig.anim->isPlaying());
    EXPECT_FLOAT_EQ(rig.arm.transform().localPosition().y, 2.f);
    // If starting again moved the rested player to the end of the order, its height of 1 would
    // replace the 2.
    rig.anim->Play("Low");
    rig.scene.runSeconds(0.1f);
    EXPECT_FLOAT_EQ(rig.arm.transform().localPosition().y, 2.f) << "the arm's own player still poses last";
}

}  // namespace
