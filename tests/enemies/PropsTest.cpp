// The small scene behaviours: the attack sound played once, the effects
// that remove themselves, the number badge over a spawned soldier, the
// switch from patrol to attack, the shrink, the clip player and the light
// that sweeps between two colours.
#include <gtest/gtest.h>

#include "enemies/EnemyScene.h"
#include "enemies/infantry/Spawn.h"
#include "enemies/props/ActivationCodeHitDown.h"
#include "enemies/props/AttackSound.h"
#include "enemies/props/SceneAnimations.h"
#include "enemies/props/SelfDestroy.h"
#include "enemies/props/SpawnNumberOnHead.h"
#include "platform/render/Light.h"
#include "platform/ui/UIImage.h"

namespace enemy_test {
namespace {

// Tests of small scene components, each built with object() and addComponent, advanced with
// frames() or runFor(), and then judged by what is left in the scene. Statics outlive a test, so
// SetUp clears those of Spawn, whose SpawnCounter the badge test reads and writes. Where a
// component takes its input as it wakes, the objects are put together inside buildScene, so that
// fields set after addComponent are already in place. The timed tests check a moment shortly
// before and shortly after the expected change.
struct PropsTest : EnemyScene {
    void SetUp() override {
        EnemyScene::SetUp();
        Spawn::resetStatics();
    }
};

TEST_F(PropsTest, TheAttackSoundPlaysOnceOnItsFirstFrameEvenWhenEnabledAgain) {
    SceneObject& o = object("Growler", {3, 0, 4});
    // Keeps the source from starting by itself, so that the plays counted below come from
    // AttackSound.
    o.addComponent<AudioSource>()->playOnAwake = false;
    auto* sound = o.addComponent<AttackSound>();
    sound->attackSound = soundClip("Growl");
    frames(1);
    auto played = sounds().playedClip("Growl");
    // Stops the test here if a play is missing, because the lines below index both entries.
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0].source, "One shot audio");
    expectNear(played[0].position, {3, 0, 4}, 1e-5f);
    EXPECT_EQ(played[1].source, "Growler");
    EXPECT_EQ(played[1].volumeScale, 2.f);
    // Off and on again with frames in between: a sound tied to enabling would raise the total
    // above 2.
    sound->setEnabled(false);
    frames(2);
    sound->setEnabled(true);
    frames(5);
    EXPECT_EQ(sounds().playedClip("Growl").size(), 2u);
    EXPECT_FALSE(sound->attackFlag);
}

TEST_F(PropsTest, EffectsRemoveThemselvesOnTime) {
    // A Ref turns false once its object is gone, so it can still be asked after the removal, where
    // a plain pointer would dangle.
    Ref<SceneObject> now, later, blood;
    engine.buildScene([&] {
        SceneObject& a = object("Spark");
        a.addComponent<Destroy>()->lifetime = 0;
        now = &a;
        SceneObject& b = object("Smoke");
        b.addComponent<Destroy>();  // 2 s by default
        later = &b;
        SceneObject& c = object("Blood");
        c.addComponent<DesrtoyeBlodd>();
        blood = &c;
    });
    // No frame has run since the scene was built, so even a lifetime of 0 has not taken effect
    // yet.
    EXPECT_TRUE(now);
    frames(1);
    EXPECT_FALSE(now) << "lifetime 0: gone at the end of the first frame";
    EXPECT_TRUE(later);
    // The clock is counted from the first frame: 0.95 s and then 1.05 s enclose the one second of
    // the blood, and 1.05 s and 2.05 s enclose the two seconds of the smoke.
    runFor(0.95);
    EXPECT_TRUE(blood);
    runFor(0.1);
    EXPECT_FALSE(blood) << "a second after its first frame";
    EXPECT_TRUE(later);
    runFor(1.0);
    EXPECT_FALSE(later);
}

TEST_F(PropsTest, TheNumberBadgeShowsThePictureOfTheSpawnCountAndFacesThePlayer) {
    SceneObject& player = object("Player", {0, 2, -20});
    player.setTag("Player");
    std::vector<std::shared_ptr<Texture>> numbers;
    for (int i = 0; i < 6; ++i) numbers.push_back(std::make_shared<Texture>(4, 4));
    // Must be set before the scene is built, since the picture is chosen from the count as the
    // badge wakes. With six pictures the valid counts here are 0 to 5.
    Spawn::SpawnCounter = 3;
    SpawnNumberOnHead* badge = nullptr;
    UIImage* image = nullptr;
    SceneObject* badgeObject = nullptr;
    engine.buildScene([&] {
        badgeObject = &object("Badge", {10, 2, 0});
        SceneObject& head = *badgeObject;
        image = object("Image", {}, &head).addComponent<UIImage>();
        badge = head.addComponent<SpawnNumberOnHead>();
        badge->sprites = numbers;
        badge->img = image;
    });
    EXPECT_EQ(image->sprite, numbers[3]) << "a count of 3 shows the fourth picture";
    EXPECT_EQ(badge->player.get(), &player.transform());
    frames(1);
    SceneObject& head = *badgeObject;
    // From (10, 2, 0) to (0, 2, -20) is (-10, 0, -20), or about (-0.45, 0, -0.89) at unit length.
    // Both stand at height 2, so the badge has to turn but not tilt.
    Vec3 toPlayer = (player.transform().position() - head.transform().position()).normalized();
    expectNear(head.transform().forward(), toPlayer, 1e-4f, "faces the player");
    // 5 is still a valid index, so a badge that read the count again would show numbers[5] and
    // fail the check below.
    Spawn::SpawnCounter = 5;
    frames(1);
    EXPECT_EQ(image->sprite, numbers[3]) << "the picture is chosen once, when it wakes";
}

TEST_F(PropsTest, TheActivationCodeKeepsTheCreatureOnTheAttack) {
    SceneObject& player = object("Player", {0, 0, -40});
    (void)player;
    SceneObject& beast = object("Beast", {0, 0, 0});
    PatrolBehavior* patrol = nullptr;
    MarineTroopHitDownToRun* marine = nullptr;
    engine.buildScene([&] {
        beast.addComponent<RigidBody>()->isKinematic = true;
        patrol = beast.addComponent<PatrolBehavior>();
        marine = beast.addComponent<MarineTroopHitDownToRun>();
        // Starts from the opposite of the expected state, patrol on and attack off, so that both
        // switches are seen to move.
        marine->setEnabled(false);
        auto* code = beast.addComponent<ActivationCodeHitDown>();
        code->PatrolBehaviorVar = patrol;
        code->TestingAI_stand_var = marine;
    });
    frames(1);
    EXPECT_FALSE(patrol->enabled());
    EXPECT_TRUE(marine->enabled());
    // Undoes both switches by hand. One frame must restore them, which a component acting just
    // once would not do.
    patrol->setEnabled(true);
    marine->setEnabled(false);
    frames(1);
    EXPECT_FALSE(patrol->enabled()) << "it cannot go back to patrolling";
    EXPECT_TRUE(marine->enabled());
}

TEST_F(PropsTest, ShrinkClipAndLight) {
    SceneObject& shrunk = object("Shrunk");
    shrunk.transform().setLocalScale({2, 2, 2});
    shrunk.addComponent<TransformScaleZero>();

    SceneObject& model = object("Model");
    auto* anim = model.addComponent<Animation>();
    // The clip is made as a loop, so the Once found on its state further down must have been set
    // by ActiveAnim.
    auto wave = animClip("wave", 0.5f, WrapMode::Loop);
    anim->clips = {wave};
    SceneObject& player = object("Player");
    auto* active = player.addComponent<ActiveAnim>();
    active->activeAnim = wave;
    active->model = &model.transform();

    SceneObject& lamp = object("Lamp");
    auto* light = lamp.addComponent<Light>();
    lamp.addComponent<ChangeSpotLightColor>();

    // A quarter second is half of the 0.5 s clip, so it is still playing when checked, even though
    // it no longer loops.
    frames(1, 0.25f);
    EXPECT_EQ(shrunk.transform().localScale(), (Vec3{0, 0, 0}));
    EXPECT_EQ(anim->state("wave")->wrapMode, WrapMode::Once);
    EXPECT_TRUE(anim->IsPlaying("wave"));

    // game time 0.25 after the first frame; check the sweep at 0, 1 and 2 s
    struct At { double time; Color colour; };
    // The colour goes from red to blue in one second and back in the next. At 1.5 s it is halfway
    // back, hence 0.5 of each; at 3 s it is blue again, one full turn of two seconds after 1 s.
    for (At at : {At{1.0, {0, 0, 1, 1}}, At{1.5, {0.5f, 0, 0.5f, 1}}, At{2.0, {1, 0, 0, 1}}, At{3.0, {0, 0, 1, 1}}}) {
        // Runs just the time still missing to the next check. Steps of 0.25 are exact in binary
        // and the checked times are multiples of it, so rounding does not shift the colour.
        runFor(at.time - engine.time().time(), 0.25f);
        EXPECT_NEAR(light->color.r, at.colour.r, 1e-4f) << "at " << at.time;
        EXPECT_NEAR(light->color.b, at.colour.b, 1e-4f) << "at " << at.time;
    }
}

TEST_F(PropsTest, TheLightIsRedAtTheStart) {
    SceneObject& lamp = object("Lamp");
    auto* light = lamp.addComponent<Light>();
    light->color = Color::white();
    auto* sweep = lamp.addComponent<ChangeSpotLightColor>();
    // Called directly, without running a frame. As the light begins white, red stays at 1 and it
    // is the drop of blue from 1 to 0 that proves the colour was written.
    sweep->onFrame();
    EXPECT_NEAR(light->color.r, 1.f, 1e-6f);
    EXPECT_NEAR(light->color.b, 0.f, 1e-6f);
}

}  // namespace
}  // namespace enemy_test
