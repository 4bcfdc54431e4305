// The Animator: one keyframed path on its own object, standing still while
// disabled.
#include <gtest/gtest.h>

#include "AnimTestScene.h"
#include "platform/anim/Animator.h"

using namespace platform;
using namespace animtest;

namespace {

// A 4 s path at constant speed: z grows by 10 a second and the yaw by 22.5 degrees a second, with
// y fixed at 10. The tests can therefore read the time played from z. The empty curve path stands
// for the animator's own object.
std::shared_ptr<AnimationClip> flight(WrapMode wrap) {
    auto clip = makeClip("Flight", 4.f, wrap);
    auto& c = clip->curve("");
    c.position = {{0.f, {0, 10, 0}}, {4.f, {0, 10, 40}}};
    c.rotation = {{0.f, {0, 0, 0}}, {4.f, {0, 90, 0}}};
    return clip;
}

// Sets the animator up on a template and spawns it, so that the clip and the relative flag are in
// place before the copy starts. position() reads that copy; cam is a separate object. The spawn
// point has x = 5, which the path's keys do not, so x tells an absolute path from a relative one.
struct Flight {
    AnimScene scene;
    SceneObject& cam = scene.engine.createObject("IntroCamera");
    Animator* animator = nullptr;
    explicit Flight(WrapMode wrap = WrapMode::Once, bool relative = false) {
        SceneObject& t = scene.engine.createTemplate("IntroCamera");
        auto* a = t.addComponent<Animator>();
        a->clip = flight(wrap);
        a->relative = relative;
        t.transform().setLocalPosition({5, 0, 0});
        animator = scene.engine.spawn(t, {5, 0, 0}, Quat::identity())->getComponent<Animator>();
    }
    Vec3 position() const { return animator->transform().localPosition(); }
};

TEST(AnimatorPath, MovesItsObjectAlongThePath) {
    Flight f;
    f.scene.runSeconds(2.f);
    EXPECT_NEAR(f.position().z, 20.f, 0.3f);
    EXPECT_NEAR(f.position().y, 10.f, 1e-4f);
    EXPECT_NEAR(f.animator->transform().localEulerAngles().y, 45.f, 1.f);
    EXPECT_TRUE(f.animator->isPlaying());
}

TEST(AnimatorPath, StandsStillWhileDisabledAndGoesOnWhenEnabled) {
    Flight f;
    f.scene.runSeconds(1.f);
    Vec3 held = f.position();
    f.animator->setEnabled(false);
    EXPECT_FALSE(f.animator->isPlaying());
    f.scene.runSeconds(2.f);
    EXPECT_EQ(f.position(), held);
    f.animator->setEnabled(true);
    // One second before the pause and one after it give z = 20. Had the 2 s spent disabled
    // counted, the path would be at its end, at 40.
    f.scene.runSeconds(1.f);
    EXPECT_NEAR(f.position().z, 20.f, 0.3f);
}

TEST(AnimatorPath, AOncePathEndsOnItsLastKey) {
    Flight f;
    f.scene.runSeconds(5.f);
    EXPECT_FALSE(f.animator->isPlaying());
    EXPECT_NEAR(f.position().z, 40.f, 1e-3f);
    EXPECT_GE(f.animator->normalizedTime(), 1.f);
    // Play on a finished path starts again from the first key, so one second later z is 10.
    f.animator->Play();
    f.scene.runSeconds(1.f);
    EXPECT_NEAR(f.position().z, 10.f, 0.3f);
}

TEST(AnimatorPath, ALoopingPathStartsOver) {
    Flight f(WrapMode::Loop);
    // 5 s on a 4 s loop is 1 s into the second round, so z is 10 again.
    f.scene.runSeconds(5.f);
    EXPECT_TRUE(f.animator->isPlaying());
    EXPECT_NEAR(f.position().z, 10.f, 0.3f);
}

TEST(AnimatorPath, ARelativePathStartsWhereTheObjectStood) {
    // In relative mode the keys are added to the place where the object was spawned: (5, 0, 0) and
    // the key value (0, 10, 20) at 2 s give (5, 10, 20).
    Flight f(WrapMode::Once, true);
    f.scene.runSeconds(2.f);
    EXPECT_NEAR(f.position().x, 5.f, 1e-4f);
    EXPECT_NEAR(f.position().y, 10.f, 1e-4f);
    EXPECT_NEAR(f.position().z, 20.f, 0.3f);
}

}  // namespace
