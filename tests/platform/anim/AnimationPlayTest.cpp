// The clip player's play, cross-fade, queue and stop rules, driven through a
// headless engine.
#include <gtest/gtest.h>

#include <string>

#include "AnimTestScene.h"
#include "platform/core/Log.h"

using namespace platform;
using namespace animtest;

namespace {

// Every test here gets a fresh headless scene with one Animation on "Soldier" and the same four
// clips. A test starts clips by name, moves time on with runSeconds or single engine steps, then
// reads each clip's state: time, weight and normalised time. Checks made without a step in between
// pin down what a call does at once; checks after a step cover the animation pass. The
// ClipPlayerDefaults tests build their own scenes instead, because they set up default clips,
// templates and shared clips.
class ClipPlayer : public ::testing::Test {
protected:
    AnimScene scene;
    // Members are initialised in the order they are declared, so scene has to stay above this
    // reference, which is made from its engine.
    SceneObject& soldier = scene.engine.createObject("Soldier");
    Animation* anim = nullptr;

    void SetUp() override {
        anim = soldier.addComponent<Animation>();
        // Two loops and two once clips of different length: Shoot ends after 0.5 s and Bolt after
        // 1 s, and the waits in the tests are chosen around those ends.
        anim->clips = {makeClip("Idle", 1.f, WrapMode::Loop), makeClip("Shoot", 0.5f, WrapMode::Once),
                       makeClip("Bolt", 1.f, WrapMode::Once), makeClip("Run", 0.8f, WrapMode::Loop)};
    }
};

TEST_F(ClipPlayer, CrossFadeLeavesTheTargetPlayingAndStopsTheOthers) {
    anim->Play("Idle");
    scene.runSeconds(0.2f);
    anim->CrossFade("Bolt", 0.3f);

    // 0.15 s is half of the 0.3 s fade, so both weights should be near 0.5. One frame shifts a
    // weight by about 0.056, so the 0.05 tolerance does not forgive a whole frame.
    scene.runSeconds(0.15f);
    // Half way through the fade both sound, the old one losing weight.
    EXPECT_TRUE(anim->IsPlaying("Idle"));
    EXPECT_TRUE(anim->IsPlaying("Bolt"));
    EXPECT_NEAR(anim->state("Idle")->weight, 0.5f, 0.05f);
    EXPECT_NEAR(anim->state("Bolt")->weight, 0.5f, 0.05f);

    // 0.35 s after the fade began it is over, so the new weight must be exactly 1 and not merely
    // close to it.
    scene.runSeconds(0.2f);
    EXPECT_TRUE(anim->IsPlaying("Bolt"));
    EXPECT_FALSE(anim->IsPlaying("Idle"));
    EXPECT_FLOAT_EQ(anim->state("Bolt")->weight, 1.f);
    EXPECT_FLOAT_EQ(anim->state("Idle")->time, 0.f) << "a faded-out clip is rewound";
}

TEST_F(ClipPlayer, CrossFadeFadesOutEveryOtherPlayingClip) {
    anim->Play("Idle");
    anim->state("Run")->speed = 1;
    scene.runSeconds(0.1f);
    anim->CrossFade("Run", 0.2f);
    // Half of the 0.2 s fade leaves Idle still sounding, so the next fade starts with two clips to
    // silence, not one.
    scene.runSeconds(0.1f);
    anim->CrossFade("Shoot", 0.2f);  // Idle is still fading out; Run now fades too
    scene.runSeconds(0.3f);
    EXPECT_TRUE(anim->IsPlaying("Shoot"));
    EXPECT_FALSE(anim->IsPlaying("Idle"));
    EXPECT_FALSE(anim->IsPlaying("Run"));
}

TEST_F(ClipPlayer, CrossFadeWithoutFadeTimeIsAPlay) {
    anim->Play("Idle");
    // No frame is stepped after this, so the switch and the full weight must come from the call
    // itself.
    anim->CrossFade("Run", 0.f);
    EXPECT_TRUE(anim->IsPlaying("Run"));
    EXPECT_FALSE(anim->IsPlaying("Idle"));
    EXPECT_FLOAT_EQ(anim->state("Run")->weight, 1.f);
}

TEST_F(ClipPlayer, NormalisedTimeOfAOnceClipPassesOneAndTheClipStops) {
    anim->Play("Shoot");
    float last = 0;
    int frames = 0;
    // The cap of 200 frames ends the loop if the clip never stops; the frame count below then
    // fails instead of the test hanging.
    while (anim->IsPlaying("Shoot") && frames < 200) {
        float now = anim->state("Shoot")->normalizedTime();
        EXPECT_GE(now, last);
        EXPECT_LT(now, 1.f) << "a playing once clip has not reached its end";
        last = now;
        scene.engine.step(kFrame);
        ++frames;
    }
    EXPECT_EQ(frames, 30) << "0.5 s at 60 frames per second";
    EXPECT_FALSE(anim->isPlaying());
    float end = anim->state("Shoot")->normalizedTime();
    EXPECT_GE(end, 1.f);
    // The last step may carry the time past the end. One frame is 1/30 of this 0.5 s clip, so two
    // frames allow up to about 1.067.
    EXPECT_LT(end, 1.f + 2 * kFrame / 0.5f);
    // A clip that ran out keeps its time, unlike one that was stopped or faded out, which goes
    // back to 0.
    scene.runSeconds(0.5f);
    EXPECT_FLOAT_EQ(anim->state("Shoot")->normalizedTime(), end) << "a finished clip stays at its end";
}

TEST_F(ClipPlayer, LoopingClipKeepsPlayingPastItsEnd) {
    anim->Play("Idle");
    scene.runSeconds(2.5f);
    EXPECT_TRUE(anim->IsPlaying("Idle"));
    // Normalised time counts the rounds too: 2.5 s of a 1 s clip reads 2.5, not 0.5.
    EXPECT_NEAR(anim->state("Idle")->normalizedTime(), 2.5f, 0.02f);
}

TEST_F(ClipPlayer, ClampForeverHoldsTheEndAndKeepsPlaying) {
    // The wrap mode is changed on the player's state, which overrides the Once the clip was made
    // with.
    anim->state("Bolt")->wrapMode = WrapMode::ClampForever;
    anim->Play("Bolt");
    scene.runSeconds(1.5f);
    EXPECT_TRUE(anim->IsPlaying("Bolt"));
    EXPECT_GT(anim->state("Bolt")->normalizedTime(), 1.f);
}

TEST_F(ClipPlayer, AQueuedClipStartsWhenTheCurrentOneEnds) {
    anim->Play("Shoot");
    anim->PlayQueued("Bolt");
    EXPECT_FALSE(anim->IsPlaying("Bolt"));

    scene.runSeconds(0.25f);
    EXPECT_TRUE(anim->IsPlaying("Shoot"));
    EXPECT_FALSE(anim->IsPlaying("Bolt"));

    // Stepping one frame at a time stops exactly in the frame Shoot ends. Bolt must already be
    // playing there with time 0, so no frame is lost between the clips and none is counted early.
    int frames = 0;
    while (anim->IsPlaying("Shoot") && frames++ < 100) scene.engine.step(kFrame);
    EXPECT_TRUE(anim->IsPlaying("Bolt")) << "it starts in the frame the shot ends";
    EXPECT_FLOAT_EQ(anim->state("Bolt")->time, 0.f);
    EXPECT_FLOAT_EQ(anim->state("Bolt")->weight, 1.f);
    EXPECT_TRUE(anim->queued().empty());
}

// A playing clip replaced through AddClip leaves nothing playing: a clip
// queued behind it starts on the next frame, and Play of another clip has
// nothing to stop. A state taken before the replacement is the same state,
// now of the new clip.
TEST_F(ClipPlayer, ReplacingThePlayingClipLeavesNothingPlaying) {
    anim->Play("Idle");
    anim->PlayQueued("Bolt");
    // Taken before the replacement, to show that AddClip under a known name keeps the state object
    // and that held pointers stay valid.
    AnimationState* taken = anim->state("Idle");
    anim->AddClip(makeClip("Idle", 2.f, WrapMode::Loop), "Idle");
    EXPECT_EQ(anim->state("Idle"), taken);
    EXPECT_FLOAT_EQ(taken->length(), 2.f);
    EXPECT_FALSE(taken->isPlaying());
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_FALSE(anim->IsPlaying("Idle"));
    // Replacing the clip does not empty the queue, so a single step is enough for Bolt to start.
    scene.engine.step(kFrame);
    EXPECT_TRUE(anim->IsPlaying("Bolt"));
    anim->Play("Run");
    // A repeated Play must not count Run twice, or the Stop below would leave the player believing
    // something still plays.
    anim->Play("Run");  // again while it plays alone
    EXPECT_FALSE(anim->IsPlaying("Bolt"));
    EXPECT_TRUE(anim->IsPlaying("Run"));
    anim->Stop("Run");
    EXPECT_FALSE(anim->isPlaying());
}

// A player with nothing to play is skipped by the animation pass until a
// clip starts again, however it starts.
TEST_F(ClipPlayer, APlayerThatPlayedOutMovesOnOnceAClipStartsAgain) {
    const char* ways[] = {"Play", "CrossFade", "PlayQueued"};
    for (const char* way : ways) {
        anim->Play("Shoot");
        scene.runSeconds(1.f);
        ASSERT_FALSE(anim->isPlaying()) << way;
        // Half a second with nothing playing gives the pass time to drop the player before it is
        // started again.
        scene.runSeconds(0.5f);
        std::string how = way;
        if (how == "Play") anim->Play("Bolt");
        if (how == "CrossFade") anim->CrossFade("Bolt", 0.2f);
        if (how == "PlayQueued") anim->PlayQueued("Bolt");
        scene.runSeconds(0.5f);
        // 0.5 s after the start Bolt must be at 0.5. A player still skipped would read 0, and one
        // that caught up on its rest would read more.
        EXPECT_NEAR(anim->state("Bolt")->time, 0.5f, 0.02f) << way;
        // Bolt is only half way through here; stopping rewinds it so that the next round starts
        // from the same state.
        anim->Stop();
    }
}

TEST_F(ClipPlayer, QueuedClipsPlayOneAfterAnother) {
    anim->Play("Shoot");
    anim->PlayQueued("Bolt");
    anim->PlayQueued("Shoot");
    // Shoot ends at 0.5 s, so Bolt runs from about 0.5 to 1.5 s. The next check comes at 1.6 s,
    // inside the second Shoot, which also shows that a clip that has played out can be queued
    // again.
    scene.runSeconds(0.55f);
    EXPECT_TRUE(anim->IsPlaying("Bolt"));
    scene.runSeconds(1.05f);
    EXPECT_TRUE(anim->IsPlaying("Shoot"));
    EXPECT_FALSE(anim->IsPlaying("Bolt"));
}

TEST_F(ClipPlayer, QueueingWithNothingPlayingPlaysAtOnce) {
    anim->PlayQueued("Idle");
    EXPECT_TRUE(anim->IsPlaying("Idle"));
}

TEST_F(ClipPlayer, AClipQueuedBehindALoopWaitsForever) {
    anim->Play("Idle");
    anim->PlayQueued("Shoot");
    scene.runSeconds(3.f);
    EXPECT_FALSE(anim->IsPlaying("Shoot"));
    // Stopping one clip by name keeps the queue, so Shoot gets its turn on the next step.
    anim->Stop("Idle");
    scene.engine.step(kFrame);
    EXPECT_TRUE(anim->IsPlaying("Shoot"));
}

TEST_F(ClipPlayer, PlayGoesOnWithAPlayingClipAndRestartsAFinishedOne) {
    anim->Play("Shoot");
    scene.runSeconds(0.2f);
    float before = anim->state("Shoot")->time;
    anim->Play("Shoot");
    // Play on a clip that is already playing must not rewind it; only the finished clip further
    // down starts again from 0.
    EXPECT_FLOAT_EQ(anim->state("Shoot")->time, before);

    scene.runSeconds(0.5f);
    ASSERT_FALSE(anim->IsPlaying("Shoot"));
    anim->Play("Shoot");
    EXPECT_TRUE(anim->IsPlaying("Shoot"));
    EXPECT_FLOAT_EQ(anim->state("Shoot")->time, 0.f);
}

TEST_F(ClipPlayer, PlayStopsTheOthersAndForgetsTheQueue) {
    anim->Play("Idle");
    anim->PlayQueued("Bolt");
    anim->Play("Run");
    EXPECT_FALSE(anim->IsPlaying("Idle"));
    EXPECT_TRUE(anim->queued().empty());
}

TEST_F(ClipPlayer, StopRewindsOneOrAllClips) {
    anim->Play("Idle");
    scene.runSeconds(0.3f);
    anim->Stop("Idle");
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_FLOAT_EQ(anim->state("Idle")->time, 0.f);

    anim->Play("Shoot");
    anim->PlayQueued("Bolt");
    // Stop without a name also drops the queue, otherwise Bolt would start on a following frame.
    anim->Stop();
    scene.runSeconds(1.f);
    EXPECT_FALSE(anim->isPlaying());
}

TEST_F(ClipPlayer, SpeedScalesPlayback) {
    anim->state("Bolt")->speed = 2.f;
    anim->Play("Bolt");
    // At speed 2, 0.4 s covers 0.8 of the 1 s clip; after 0.15 s more it would be at 1.1, so it
    // has ended.
    scene.runSeconds(0.4f);
    EXPECT_NEAR(anim->state("Bolt")->normalizedTime(), 0.8f, 0.02f);
    scene.runSeconds(0.15f);
    EXPECT_FALSE(anim->IsPlaying("Bolt"));
}

TEST_F(ClipPlayer, NormalisedTimeCanBeSet) {
    anim->Play("Bolt");
    anim->state("Bolt")->setNormalizedTime(0.95f);
    // From 0.95, 0.1 s more leads to 1.05, past the end, so playback goes on from the time that
    // was set.
    scene.runSeconds(0.1f);
    EXPECT_FALSE(anim->IsPlaying("Bolt"));
}

TEST_F(ClipPlayer, PausedGameTimeHoldsTheClips) {
    anim->Play("Shoot");
    scene.runSeconds(0.1f);
    float before = anim->state("Shoot")->time;
    scene.engine.time().setTimeScale(0);
    // The engine still steps through this second, but no game time passes; otherwise Shoot would
    // have ended after 0.4 s.
    scene.runSeconds(1.f);
    EXPECT_FLOAT_EQ(anim->state("Shoot")->time, before);
    EXPECT_TRUE(anim->IsPlaying("Shoot"));
}

TEST_F(ClipPlayer, AnInactiveObjectHoldsItsClipsUntilActiveAgain) {
    anim->Play("Bolt");
    scene.runSeconds(0.2f);
    float before = anim->state("Bolt")->time;
    soldier.setActive(false);
    scene.runSeconds(0.5f);
    EXPECT_FLOAT_EQ(anim->state("Bolt")->time, before);
    soldier.setActive(true);
    scene.runSeconds(0.2f);
    EXPECT_GT(anim->state("Bolt")->time, before);
}

TEST_F(ClipPlayer, UnknownClipNamesAreRefusedWithOneWarning) {
    LogCapture log;
    EXPECT_FALSE(anim->Play("Reload"));
    anim->CrossFade("Reload");
    anim->PlayQueued("Reload");
    EXPECT_FALSE(anim->IsPlaying("Reload"));
    EXPECT_EQ(anim->state("Reload"), nullptr);
    // Five calls name the missing clip, yet only one line may be logged.
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("no clip named \"Reload\""));
}

TEST(ClipPlayerDefaults, TheDefaultClipPlaysAutomaticallyWhenEnabled) {
    AnimScene scene;
    SceneObject& gun = scene.engine.createTemplate("Gun");
    auto* anim = gun.addComponent<Animation>();
    anim->clip = makeClip("Idle", 1.f, WrapMode::Loop);
    // The default clip is set on the template, so it is in place when the copy is enabled. The
    // copy must be playing before any step, and the clip counts as one of its clips although the
    // clips list was never filled.
    SceneObject* copy = scene.engine.spawn(gun);
    auto* copied = copy->getComponent<Animation>();
    EXPECT_TRUE(copied->IsPlaying("Idle"));
    EXPECT_EQ(copied->GetClipCount(), 1);
}

TEST(ClipPlayerDefaults, WithoutPlayAutomaticallyNothingStarts) {
    AnimScene scene;
    SceneObject& gun = scene.engine.createTemplate("Gun");
    auto* anim = gun.addComponent<Animation>();
    anim->clip = makeClip("Idle", 1.f, WrapMode::Loop);
    anim->playAutomatically = false;
    auto* copied = scene.engine.spawn(gun)->getComponent<Animation>();
    EXPECT_FALSE(copied->isPlaying());
    // Play without a name starts the default clip, also when it does not start by itself.
    EXPECT_TRUE(copied->Play());
    EXPECT_TRUE(copied->IsPlaying("Idle"));
}

TEST(ClipPlayerDefaults, MakingAClipTheDefaultAndPlayingIt) {
    AnimScene scene;
    auto* anim = scene.engine.createObject("Rifle").addComponent<Animation>();
    auto bolt = makeClip("Bolt", 1.f, WrapMode::Once);
    anim->clips = {makeClip("Idle", 1.f, WrapMode::Loop), bolt};
    anim->Play("Idle");
    // Idle is playing at this point, so Play must follow the default clip just set and not carry
    // on with the current one.
    anim->clip = anim->state("Bolt")->clip();
    EXPECT_TRUE(anim->Play());
    EXPECT_TRUE(anim->IsPlaying("Bolt"));
    EXPECT_FALSE(anim->IsPlaying("Idle"));
    EXPECT_EQ(anim->clip->name, "Bolt");

    // A default clip the player did not know yet is added on play.
    anim->clip = makeClip("Inspect", 0.5f);
    EXPECT_TRUE(anim->Play());
    EXPECT_TRUE(anim->IsPlaying("Inspect"));
}

TEST(ClipPlayerDefaults, WrapModeOfTheClipThenThePlayer) {
    AnimScene scene;
    auto* anim = scene.engine.createObject("Soldier").addComponent<Animation>();
    anim->wrapMode = WrapMode::Loop;
    anim->clips = {makeClip("Walk", 1.f), makeClip("Die", 1.f, WrapMode::Once)};
    // Walk is made without a wrap mode and takes the player's Loop, while Die keeps its own Once.
    // If neither sets one, as with the second player below, the result is Once.
    EXPECT_EQ(anim->state("Walk")->wrapMode, WrapMode::Loop);
    EXPECT_EQ(anim->state("Die")->wrapMode, WrapMode::Once);

    AnimScene other;
    auto* plain = other.engine.createObject("Soldier").addComponent<Animation>();
    plain->clips = {makeClip("Walk", 1.f)};
    EXPECT_EQ(plain->state("Walk")->wrapMode, WrapMode::Once);
}

TEST(ClipPlayerDefaults, PlayersSharingAClipKeepTheirOwnTime) {
    AnimScene scene;
    auto run = makeClip("Run", 1.f, WrapMode::Loop);
    auto* a = scene.engine.createObject("A").addComponent<Animation>();
    auto* b = scene.engine.createObject("B").addComponent<Animation>();
    a->clips = {run};
    b->clips = {run};
    a->Play("Run");
    scene.runSeconds(0.5f);
    b->Play("Run");
    scene.runSeconds(0.25f);
    // The first player ran for 0.5 + 0.25 s and the second only for the last 0.25 s, so time
    // belongs to the state, not the shared clip. The wrap mode changed below is separate in the
    // same way.
    EXPECT_NEAR(a->state("Run")->time, 0.75f, 0.02f);
    EXPECT_NEAR(b->state("Run")->time, 0.25f, 0.02f);
    b->state("Run")->wrapMode = WrapMode::Once;
    EXPECT_EQ(a->state("Run")->wrapMode, WrapMode::Loop);
}

TEST(ClipPlayerDefaults, AnEngineWithoutAnimationSystemSaysSo) {
    Engine engine;
    // Capturing starts before the component is added, so a message logged while adding it is
    // counted too.
    LogCapture log;
    auto* anim = engine.createObject("Soldier").addComponent<Animation>();
    anim->clips = {makeClip("Run", 1.f, WrapMode::Loop)};
    anim->Play("Run");
    engine.runFrames(10);
    anim->object().setActive(false);
    anim->object().setActive(true);
    EXPECT_EQ(log.lines().size(), 1u) << "said once, not on every enable";
    EXPECT_TRUE(log.contains("has no AnimationSystem"));
    // Without the system no one advances the clip, even though Play was accepted and ten frames
    // ran.
    EXPECT_FLOAT_EQ(anim->state("Run")->time, 0.f);
}

}  // namespace
