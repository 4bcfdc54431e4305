// Patrols: the route walked point by point with stops, its reset when the
// patrol is enabled again, the pause flags of the two patrols, the handover
// to the attack at the trigger point, and the walk through the character
// controller (up the ground, stopped by walls and other soldiers).
#include <gtest/gtest.h>

#include "enemies/EnemyScene.h"

namespace enemy_test {
namespace {

using State = PatrolWalk::PatrolBehaviorState;

// Steps patrols along short routes and watches their state switch between moving and waiting. A
// patroller arrives once it is within 5 of its point; it then waits, and the index moves on when
// the wait ends, not on arrival, so the starting distances fix when each stop comes. The two
// patrol kinds obey different static flags, PatrolBehavior PauseStaticVar::isPaused and
// PatrolMission1 GamePlay::isPause. In the last two tests EnemyRunPoint measures the way to a
// trigger point and swaps the patrol for the attack component.
struct PatrolTest : EnemyScene {
    // Roars played from "Animal Hit" holders (which go once played out).
    int roarsAtThePlace() {
        int n = 0;
        for (const auto& p : sounds().played()) n += p.source == "Animal Hit";
        return n;
    }
    void SetUp() override {
        EnemyScene::SetUp();
        ground();
    }
};

TEST_F(PatrolTest, WalksItsPointsInOrderStoppingAtEachWithAnIdleClipAndARoar) {
    SceneObject& a = point("A", {0, 0, 30});
    SceneObject& b = point("B", {30, 0, 30});
    SceneObject& c = point("C", {30, 0, 0});
    Walker w = patroller("Walker", {0, 0, 0}, {&a, &b, &c});
    steps(1);
    EXPECT_EQ(w.patrol->patrolPointIndex, 0);
    // A wait of -1 means that none is running.
    EXPECT_EQ(w.patrol->timeToWaitBeforeNextMove, -1.f);
    EXPECT_TRUE(w.anim->IsPlaying("walk"));

    // Record each stop: which point, where, and how long it waited.
    std::vector<int> stops;
    std::vector<float> waits;
    State last = w.patrol->patrolBehaviorState;
    // Gives up after 6000 frames, 120 s, so a patrol that gets stuck fails the list comparison
    // instead of looping for good.
    for (int i = 0; i < 50 * 120 && stops.size() < 5; ++i) {
        steps(1);
        // Only the change from moving to waiting counts; testing the state alone would record the
        // same stop in every frame of its wait.
        if (w.patrol->patrolBehaviorState == State::WaitingForNextMove && last == State::MovingToNextPatrolPoint) {
            stops.push_back(w.patrol->patrolPointIndex);
            waits.push_back(w.patrol->timeToWaitBeforeNextMove);
            EXPECT_LT(Vec3::distance(w.position(), w.patrol->GetCurrentDestination()), 5.f);
            EXPECT_GT(Vec3::distance(w.position(), w.patrol->GetCurrentDestination()), 4.5f)
                << "stops as soon as it is within 5";
            EXPECT_TRUE(w.anim->IsPlaying("idle1"));
        }
        last = w.patrol->patrolBehaviorState;
    }
    EXPECT_EQ(stops, (std::vector<int>{0, 1, 2, 0, 1})) << "in list order, then round again";
    for (float wait : waits) {
        // The wait is drawn between 2 and 5 s; the lower bound gives way by one step because the
        // timer may already have run for a frame.
        EXPECT_GE(wait, 2.f - kStep);
        EXPECT_LE(wait, 5.f);
    }
    auto roars = sounds().playedClip("roar");
    ASSERT_EQ(roars.size(), 5u) << "a roar at every stop";
    EXPECT_EQ(roars[0].source, "Animal Hit");
    // The last roar may still be sounding, so one holder is allowed.
    EXPECT_LE(objectsNamed("Animal Hit"), 1) << "each roar's object goes once it has played";
}

TEST_F(PatrolTest, WalksAtItsSpeedAlongTheFullDirectionToThePoint) {
    SceneObject& far = point("Far", {0, 0, 100});
    // Without a character controller the patrol has to move the body itself, so nothing but its
    // own speed shapes the result: 4 m/s for 2 s is 8 m, and the point at 100 is never reached.
    Walker w = patroller("Walker", {0, 0, 0}, {&far}, /*controller=*/false);
    w.patrol->patrolWalkSpeed = 4;
    steps(1);
    runFor(2.0, kStep);
    EXPECT_NEAR(w.position().z, 8.f, 0.2f);
    EXPECT_NEAR(w.position().x, 0.f, 1e-3f);
    EXPECT_FALSE(w.root->getComponent<RigidBody>()->useGravity);
    EXPECT_EQ(w.root->getComponent<RigidBody>()->constraints, RigidbodyConstraints::None);
}

TEST_F(PatrolTest, ARouteOfOnePointWaitsAndSetsOffAgainArrivingAtOnce) {
    SceneObject& only = point("Only", {0, 0, 6});
    Walker w = patroller("Walker", {0, 0, 0}, {&only});
    w.patrol->delayAtPatrolPointMin = w.patrol->delayAtPatrolPointMax = 1;
    steps(1);
    // Only 1 m of the 6 has to be walked, about 0.5 s at 2 m/s, so at 1.02 s it is in the middle
    // of its first wait.
    runFor(1.0, kStep);
    ASSERT_EQ(w.patrol->patrolBehaviorState, State::WaitingForNextMove);
    // The first wait ends at about 1.5 s. The next index wraps round to 0, the same point is
    // already within 5, and a second wait is running at about 2.04 s; the second roar proves that
    // it is not the first one.
    runFor(1.02, kStep);
    // the wait ran out: it set off to the same point and was there at once
    EXPECT_EQ(w.patrol->patrolBehaviorState, State::WaitingForNextMove);
    EXPECT_EQ(w.patrol->patrolPointIndex, 0);
    EXPECT_EQ(sounds().playedClip("roar").size(), 2u);
}

TEST_F(PatrolTest, EnablingItAgainSendsItBackToTheFirstPointAndClearsTheHudPause) {
    SceneObject& a = point("A", {0, 0, 10});
    SceneObject& b = point("B", {0, 0, 40});
    Walker w = patroller("Walker", {0, 0, 0}, {&a, &b});
    w.patrol->delayAtPatrolPointMin = w.patrol->delayAtPatrolPointMax = 0.1f;
    steps(1);
    // Five metres to the first stop take 2.5 s and the wait 0.1 s, so at 4 s it is on its way to
    // the second point.
    runFor(4.0, kStep);
    ASSERT_EQ(w.patrol->patrolPointIndex, 1);
    w.patrol->setEnabled(false);
    Vec3 held = w.position();
    steps(20);
    EXPECT_EQ(w.position(), held) << "a disabled patrol does nothing";
    EXPECT_EQ(w.patrol->patrolPointIndex, 1) << "and keeps its state";
    // Raised on purpose, to show that enabling this patrol lowers it.
    GamePlay::isPause = true;
    w.patrol->setEnabled(true);
    // Checked with no step in between: the reset is done by the enabling itself.
    EXPECT_EQ(w.patrol->patrolPointIndex, 0);
    EXPECT_EQ(w.patrol->patrolBehaviorState, State::MovingToNextPatrolPoint);
    EXPECT_EQ(w.patrol->timeToWaitBeforeNextMove, -1.f);
    EXPECT_FALSE(GamePlay::isPause);
}

TEST_F(PatrolTest, PausedMissionLevelsFreezeThePatrolAndHoldItsWait) {
    SceneObject& a = point("A", {0, 0, 5.5f});
    SceneObject& b = point("B", {0, 0, 40});
    Walker w = patroller("Walker", {0, 0, 0}, {&a, &b});
    w.patrol->delayAtPatrolPointMin = w.patrol->delayAtPatrolPointMax = 1;
    // The half metre to the stop takes 0.25 s, about 13 frames, so after 15 the wait has only just
    // begun.
    steps(15);
    ASSERT_EQ(w.patrol->patrolBehaviorState, State::WaitingForNextMove);
    PauseStaticVar::isPaused = true;
    float wait = w.patrol->timeToWaitBeforeNextMove;
    // Two seconds, twice the whole wait; a timer that ran on during the pause would have sent it
    // to the next point.
    steps(100);
    EXPECT_EQ(w.patrol->timeToWaitBeforeNextMove, wait);
    EXPECT_EQ(w.root->getComponent<RigidBody>()->constraints, RigidbodyConstraints::FreezeAll);
    PauseStaticVar::isPaused = false;
    runFor(1.1, kStep);
    EXPECT_EQ(w.patrol->patrolPointIndex, 1);
}

TEST_F(PatrolTest, TheHudLevelsPatrolObeysTheHudPauseResetsOnlyOnStartAndRestoresTheTimeScale) {
    SceneObject& a = point("A", {0, 0, 5.5f});
    SceneObject& b = point("B", {0, 0, 40});
    Walker w = patroller("Walker", {0, 0, 0}, {&a, &b}, true, /*mission1=*/true);
    w.patrol1->delayAtPatrolPointMin = w.patrol1->delayAtPatrolPointMax = 1;
    steps(15);
    ASSERT_EQ(w.patrol1->patrolBehaviorState, State::WaitingForNextMove);
    // the mission levels' pause flag means nothing to it, and its wait runs
    PauseStaticVar::isPaused = true;
    // The same flag that froze the other patrol is up here, yet the wait of 1 s runs out and the
    // index moves on.
    runFor(1.1, kStep);
    EXPECT_EQ(w.patrol1->patrolPointIndex, 1);
    PauseStaticVar::isPaused = false;

    GamePlay::isPause = true;
    Vec3 held = w.position();
    steps(10);
    EXPECT_EQ(w.position(), held);
    EXPECT_EQ(w.root->getComponent<RigidBody>()->constraints, RigidbodyConstraints::FreezeAll);
    GamePlay::isPause = false;

    w.patrol1->setEnabled(false);
    w.patrol1->setEnabled(true);
    // The other patrol kind would be back at 0 here.
    EXPECT_EQ(w.patrol1->patrolPointIndex, 1) << "enabling again does not reset it";

    engine.time().setTimeScale(0.25f);
    steps(1);
    EXPECT_EQ(engine.time().timeScale(), 1.f) << "put back at its next frame";
}

TEST_F(PatrolTest, ClimbsTheGroundTowardAHigherPointAndNeverSinksIntoIt) {
    // The flat ground from SetUp has to go, and a step has to complete its removal, before a
    // tilted one takes its place; two terrains would overlap.
    engine.destroy(&terrain->object());
    steps(1);
    ground(250.f, 0.2f);
    float startY = terrain->sampleHeight({0, 0, 0});
    // With 0.2 m of rise per metre the ground is at about 50 m at the start and 58 m at the
    // target.
    float topY = terrain->sampleHeight({40, 0, 0});
    SceneObject& up = point("Up", {40, topY, 0});
    Walker w = patroller("Climber", {0, startY, 0}, {&up});
    steps(1);
    float lastX = w.position().x;
    // The target is about 41 m away up the slope, so some 36 m to walk, about 18 s at 2 m/s, which
    // fits in the 20 s of this loop.
    for (int i = 0; i < 50 * 20; ++i) {
        steps(1);
        float surface = terrain->sampleHeight(w.position());
        ASSERT_GE(w.position().y, surface - 0.15f) << "frame " << i;
        // Each frame is compared with the one before, so sliding back down fails even if the climb
        // succeeds in the end.
        ASSERT_GE(w.position().x, lastX - 1e-3f);
        lastX = w.position().x;
    }
    EXPECT_GT(w.position().x, 30.f) << "it got up the hill";
    EXPECT_EQ(w.patrol->patrolBehaviorState, State::WaitingForNextMove);
}

TEST_F(PatrolTest, AWallOrAnotherSoldierStopsIt) {
    SceneObject& far = point("Far", {0, 0, 60});
    // The near face is at z = 9.5 and the capsule's radius is 0.4, so the walker should stop near
    // 9.1. The wall spans x from -4 to 4 and leaves the second pair at x = 30 alone.
    wall("Wall", {0, 1.5f, 10}, {8, 3, 1});
    Walker w = patroller("Walker", {0, 0, 0}, {&far});
    // its own hit boxes, even where they reach out of its capsule, do not hold it back
    object("Torso", {0, 1.2f, 0}, w.root).addComponent<BoxCollider>()->size = {0.5f, 0.6f, 0.3f};
    // The rifle reaches from z = 0 to 1, well past the capsule's 0.4, and would block the walker
    // if its own colliders counted as obstacles.
    object("Rifle", {0.2f, 1.3f, 0.5f}, w.root).addComponent<BoxCollider>()->size = {0.1f, 0.1f, 1.0f};
    SceneObject& far2 = point("Far2", {30, 0, 60});
    // Its only point is where it stands, so it has arrived from the start and stays as an
    // obstacle.
    Walker blocker = patroller("Blocker", {30, 0, 6}, {&point("Stay", {30, 0, 6})});
    Walker pusher = patroller("Pusher", {30, 0, 0}, {&far2});
    steps(1);
    runFor(10.0, kStep);
    EXPECT_LT(w.position().z, 10.f - 0.5f) << "stopped at the wall";
    EXPECT_GT(w.position().z, 8.f);
    // Two radii of 0.4 keep the centres 0.8 apart; 0.7 leaves a little room.
    EXPECT_LT(pusher.position().z, blocker.position().z - 0.7f) << "does not walk through another soldier";
}

TEST_F(PatrolTest, AtItsTriggerPointThePatrollerTurnsToAttack) {
    SceneObject& a = point("A", {0, 0, 60});
    SceneObject& b = point("B", {0, 0, 120});
    player = &object("Player", {0, 0, -40});
    Walker w = patroller("Soldier", {0, 0, 100}, {&a, &b});
    SceneObject& trigger = point("Trigger", {0, 0, 60});
    MarineTroopHitDownToRun* marine = nullptr;
    EnemyRunPoint* handover = nullptr;
    engine.buildScene([&] {
        marine = w.root->addComponent<MarineTroopHitDownToRun>();
        // Switched off inside the build, so the attack component does not begin to run before the
        // handover enables it.
        marine->setEnabled(false);
        marine->localSpeed = 5;
        marine->zombieForDist = &player->transform();
        marine->healthDecrease = 1;
        handover = w.root->addComponent<EnemyRunPoint>();
        handover->cubePoint = &trigger.transform();
        handover->patrol = w.patrol;
        handover->marine = marine;
    });
    steps(1);
    EXPECT_TRUE(w.patrol->enabled());
    EXPECT_FALSE(marine->enabled());
    // 35 m to go at 2 m/s before it is within 5 of the trigger
    runFor(17.0, kStep);
    EXPECT_TRUE(w.patrol->enabled());
    EXPECT_FALSE(marine->enabled());
    // At 17 s the soldier has walked 34 m and is about 6 from the trigger; this second takes it
    // past the 35 m mark.
    runFor(1.0, kStep);
    EXPECT_FALSE(w.patrol->enabled());
    EXPECT_TRUE(marine->enabled());
    EXPECT_LE(handover->distance, 5.f);
    // From about z = 65 to within 5 of the player at -40 is 100 m, 20 s at 5 m/s, which leaves a
    // few seconds to attack.
    runFor(25.0, kStep);
    EXPECT_LT(HitCounter::playerHealthMy, 1000.f) << "it ran at the player and attacked";
}

TEST_F(PatrolTest, TheHandoverHappensAtExactlyFiveFromTheTriggerPoint) {
    SceneObject& trigger = point("Trigger", {0, 0, 5});
    Walker w = patroller("Soldier", {0, 0, 0}, {&trigger}, false);
    MarineTroopHitDownToRun* marine = nullptr;
    player = &object("Player", {0, 0, -40});
    engine.buildScene([&] {
        marine = w.root->addComponent<MarineTroopHitDownToRun>();
        marine->setEnabled(false);
        auto* handover = w.root->addComponent<EnemyRunPoint>();
        handover->cubePoint = &trigger.transform();
        handover->patrol = w.patrol;
        handover->marine = marine;
        // With no speed, and no controller to nudge it, the distance stays exactly 5, so a strict
        // less-than in the handover would fail this test.
        w.patrol->patrolWalkSpeed = 0;  // it stays exactly 5 away
    });
    steps(1);
    EXPECT_TRUE(marine->enabled());
    EXPECT_FALSE(w.patrol->enabled());
}

}  // namespace
}  // namespace enemy_test
