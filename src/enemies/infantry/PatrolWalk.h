// PatrolWalk: what the two patrols share. A patroller walks straight at its
// current patrol point, stops within 5 of it with an idle clip and a roar,
// waits a random while and walks on to the next point, round the route for
// ever. The walk goes through the patroller's character controller when it
// has one (so it climbs the ground and is stopped by walls and other
// soldiers), otherwise it moves the transform, which its body follows.
//
// PatrolBehavior and PatrolMission1 differ only in the pause flag they obey,
// when they reset and whether the wait runs while paused.
#pragma once

#include <memory>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentCache.h"
#include "platform/core/Math.h"

namespace platform {
class Animation;
class CharacterController;
class RigidBody;
}

namespace game {

class PatrolWalk : public platform::Component {
public:
    static constexpr float kArrivalDistance = 5.f;
    static constexpr float kClipFade = 0.2f;
    static constexpr float kRoarMinDistance = 150.f;

    enum class PatrolBehaviorState : int { MovingToNextPatrolPoint = 0, WaitingForNextMove = 1 };

    // ---- authored
    std::vector<platform::Ref<platform::Transform>> patrolPoints;  // the route, at least one point
    float patrolWalkSpeed = 2;
    std::vector<std::shared_ptr<platform::AnimationClip>> patrolWalkAnimationList;
    std::vector<std::shared_ptr<platform::AnimationClip>> patrolIdleAnimationList;
    float delayAtPatrolPointMin = 2;
    float delayAtPatrolPointMax = 5;
    PatrolBehaviorState patrolBehaviorState = PatrolBehaviorState::MovingToNextPatrolPoint;
    int patrolPointIndex = 0;          // the point walked to or waited at
    float timeToWaitBeforeNextMove = 0;  // seconds of the current stop still to wait
    std::shared_ptr<platform::AudioClip> roar4LegsSound;  // played at each stop
    std::shared_ptr<platform::AudioClip> roar2LegsSound;  // not played
    float enemyHeight = 0;                                 // not read

    void describe(platform::Fields& f) override;
    void onFrame() override;

    void PlayRandomWalkAnimation();
    void PlayRandomIdleAnimation();
    // A new "Animal Hit" object at `position` plays `clip`, and goes when it is done.
    void PlayAudioClipAnimalHit(const std::shared_ptr<platform::AudioClip>& clip, platform::Vec3 position,
                                float volume);
    platform::Vec3 GetCurrentDestination() const;
    void ChooseNextDestination();
    void UpdateMovingToNextPatrolPoint();
    void UpdateWaitingForNextMove();

protected:
    // Back to the first point, walking; clears the HUD pause flag.
    void resetRoute();
    // The pause flag this patrol obeys.
    virtual bool paused() const = 0;
    // True when the wait at a point stops while the pause flag is up.
    virtual bool waitHoldsWhilePaused() const = 0;
    // Runs before anything else in each frame.
    virtual void beginFrame() {}

private:
    void walk(platform::Vec3 motion);
    void crossFadeTo(const std::vector<std::shared_ptr<platform::AnimationClip>>& clips);
    platform::RigidBody* body() const;

    // Asked every frame: kept between frames.
    mutable platform::ComponentCache<platform::RigidBody> body_;
    platform::ComponentCache<platform::CharacterController> controller_;
};

}  // namespace game
