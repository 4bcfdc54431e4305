/*
 * Runs a two-state walk: each frame passes the pause gate, readies the rigid body, then runs
 * either the moving or the waiting step. Arrival draws a wait and switches to waiting; when the
 * wait runs out the index advances and walking resumes. The two steps hand over through
 * patrolBehaviorState, patrolPointIndex and timeToWaitBeforeNextMove, which resetRoute puts back
 * to their starting values. Each change of state also draws a random clip for the state entered.
 */
#include "enemies/infantry/PatrolWalk.h"

#include "foundation/PauseStaticVar.h"
#include "missions/GamePlay.h"
#include "platform/anim/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/RemoveWhenFinished.h"

namespace game {

using platform::Vec3;

void PatrolWalk::describe(platform::Fields& f) {
    Component::describe(f);
    f.field("patrolPoints", patrolPoints)
        .field("patrolWalkSpeed", patrolWalkSpeed)
        .field("patrolWalkAnimationList", patrolWalkAnimationList)
        .field("patrolIdleAnimationList", patrolIdleAnimationList)
        .field("delayAtPatrolPointMin", delayAtPatrolPointMin)
        .field("delayAtPatrolPointMax", delayAtPatrolPointMax)
        .field("patrolBehaviorState", patrolBehaviorState)
        .field("patrolPointIndex", patrolPointIndex)
        .field("timeToWaitBeforeNextMove", timeToWaitBeforeNextMove)
        .field("roar4LegsSound", roar4LegsSound)
        .field("roar2LegsSound", roar2LegsSound)
        .field("enemyHeight", enemyHeight);
}

void PatrolWalk::resetRoute() {
    patrolBehaviorState = PatrolBehaviorState::MovingToNextPatrolPoint;
    patrolPointIndex = 0;
    timeToWaitBeforeNextMove = -1;
    PlayRandomWalkAnimation();
    // The flag is shared, so enabling one PatrolBehavior also lifts the pause for each
    // PatrolMission1.
    GamePlay::isPause = false;
}

void PatrolWalk::onFrame() {
    beginFrame();
    platform::RigidBody* rb = body();
    if (paused()) {
        if (rb) rb->freezeAll();
        return;
    }
    if (rb) {
        // Undoes the freeze of a paused frame. It runs on every unpaused frame, so constraints or
        // gravity set on the body elsewhere are overridden here.
        rb->releaseConstraints();
        rb->useGravity = false;
    }
    if (patrolPoints.empty()) return;  // nothing to walk to
    if (patrolBehaviorState == PatrolBehaviorState::MovingToNextPatrolPoint) UpdateMovingToNextPatrolPoint();
    else UpdateWaitingForNextMove();
}

void PatrolWalk::UpdateMovingToNextPatrolPoint() {
    Vec3 destination = GetCurrentDestination();
    Vec3 toPoint = destination - transform().position();
    // A near-zero offset has no direction to face, so the old heading is kept; 1e-8 is a squared
    // length, which means a distance of 0.0001. Height is part of the offset, so the patroller
    // tilts towards a point above or below it.
    if (toPoint.sqrLength() > 1e-8f) transform().setRotation(platform::Quat::lookRotation(toPoint));
    // Scaling by the frame time keeps the pace independent of the frame rate: speed 2 over a 0.02
    // second frame gives a step of 0.04.
    walk(transform().forward() * (patrolWalkSpeed * time().deltaTime()));
    // Measured after the step and in three dimensions, so a difference in height counts towards
    // the 5.
    if (Vec3::distance(transform().position(), destination) < kArrivalDistance) {
        timeToWaitBeforeNextMove = random().range(delayAtPatrolPointMin, delayAtPatrolPointMax);
        patrolBehaviorState = PatrolBehaviorState::WaitingForNextMove;
        PlayRandomIdleAnimation();
    }
}

void PatrolWalk::UpdateWaitingForNextMove() {
    // onFrame has already returned for a PatrolBehavior on this same flag; the test matters when
    // this public method is called directly.
    if (waitHoldsWhilePaused() && PauseStaticVar::isPaused) return;
    timeToWaitBeforeNextMove -= time().deltaTime();
    if (timeToWaitBeforeNextMove < 0) {
        ChooseNextDestination();
        patrolBehaviorState = PatrolBehaviorState::MovingToNextPatrolPoint;
        PlayRandomWalkAnimation();
    }
}

void PatrolWalk::ChooseNextDestination() {
    ++patrolPointIndex;
    // With 3 points the index runs 0, 1, 2, 0. A route of one point stays at 0, so the patroller
    // keeps stopping there.
    if (patrolPointIndex >= static_cast<int>(patrolPoints.size())) patrolPointIndex = 0;
}

Vec3 PatrolWalk::GetCurrentDestination() const {
    // An index outside the route, or an empty reference below, yields the patroller's own
    // position. The next step then normally ends within arrival distance, so the patroller waits
    // and moves on to the following point.
    if (patrolPointIndex < 0 || patrolPointIndex >= static_cast<int>(patrolPoints.size())) return transform().position();
    const auto& point = patrolPoints[static_cast<size_t>(patrolPointIndex)];
    return point ? point->position() : transform().position();
}

void PatrolWalk::PlayRandomWalkAnimation() { crossFadeTo(patrolWalkAnimationList); }

void PatrolWalk::PlayRandomIdleAnimation() {
    crossFadeTo(patrolIdleAnimationList);
    // The roar does not depend on the clip: it plays even when the idle list is empty and the fade
    // was skipped.
    PlayAudioClipAnimalHit(roar4LegsSound, transform().position(), 1.f);
}

void PatrolWalk::crossFadeTo(const std::vector<std::shared_ptr<platform::AnimationClip>>& clips) {
    if (clips.empty()) return;
    // The integer range leaves out its upper end, so 3 clips give index 0, 1 or 2. The empty list
    // has to be turned away first, as it has no valid index.
    const auto& clip = clips[static_cast<size_t>(random().range(0, static_cast<int>(clips.size())))];
    platform::Animation* anim = getComponent<platform::Animation>();
    if (!anim || !clip) return;
    // The fade finds its clip by name, so a clip the player does not hold yet is added first.
    if (!anim->state(clip->name)) anim->AddClip(clip, clip->name);
    anim->CrossFade(clip->name, kClipFade);
}

void PatrolWalk::PlayAudioClipAnimalHit(const std::shared_ptr<platform::AudioClip>& clip, Vec3 position, float volume) {
    // The sound has an object of its own, so it stays where the stop was made while the patroller
    // walks on.
    platform::SceneObject& sound = engine().createObject("Animal Hit");
    sound.transform().setPosition(position);
    auto* source = sound.addComponent<platform::AudioSource>();
    source->clip = clip;
    source->setVolume(volume);
    source->minDistance = kRoarMinDistance;
    source->Play();
    // Gone once the roar has played out, so a patrol that walks for a whole
    // level leaves no trail of silent sound objects behind.
    sound.addComponent<platform::RemoveWhenFinished>();
}

// Straight along the heading; the controller, when there is one, keeps the
// patroller out of the ground, walls and other soldiers.
void PatrolWalk::walk(Vec3 motion) {
    // A disabled controller counts as none, and the transform is then moved directly.
    if (auto* controller = controller_.of(&object()); controller && controller->enabled()) {
        controller->move(motion);
        return;
    }
    transform().setPosition(transform().position() + motion);
}

platform::RigidBody* PatrolWalk::body() const { return body_.of(&object()); }

}  // namespace game
