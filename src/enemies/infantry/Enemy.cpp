/*
 * Drives a wandering runner through a fixed order each frame: decide, test the ground, turn,
 * choose pose and direction, move, then update the fall speed. think sets targetPosition, state
 * and the countdown timethink, and the later steps read them. State 0 bends moveDirection
 * gradually toward the target, while the other state clears it at once. Gravity is added after the
 * move, so it shows in the next frame's motion.
 */
#include "enemies/infantry/Enemy.h"

#include "platform/anim/Animation.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsWorld.h"

namespace game {

using platform::Vec3;

void Enemy::describe(platform::Fields& f) {
    Component::describe(f);
    f.field("GravityMult", GravityMult)
        .field("Slip", Slip)
        .field("fallvelocity", fallvelocity)
        .field("moveDirection", moveDirection)
        .field("Myself", Myself)
        .field("Speed", Speed)
        .field("footstepSound", footstepSound)
        .field("targetPosition", targetPosition)
        .field("timethink", timethink)
        .field("RunPose", RunPose)
        .field("IdlePose", IdlePose)
        .field("state", state)
        .field("characterController", characterController)
        .field("DistanceToGround", DistanceToGround)
        .field("isGrounded", isGrounded);
}

void Enemy::onStart() {
    if (!Myself) Myself = &transform();
    // Replaces an authored reference, even with null when this object has no controller; onFrame
    // then still turns and poses but does not move.
    characterController = getComponent<platform::CharacterController>();
    if (auto* anim = Myself->object().getComponent<platform::Animation>()) anim->PlayQueued(IdlePose);
}

void Enemy::onFrame() {
    think();
    isGrounded = GroundChecking();
    // Keeps the target level with the runner, so it does not tilt when turning and height plays no
    // part in the direction.
    targetPosition.y = transform().position().y;
    turnTowardTarget();

    float dt = time().deltaTime();
    auto* anim = Myself ? poses_.of(&Myself->object()) : nullptr;
    if (state == 0) {
        if (anim) anim->CrossFade(RunPose, kPoseFade);
        Vec3 toTarget = targetPosition - transform().position();
        // A target closer than 0.0001 gives no usable direction; the zero vector eases the runner
        // to a halt instead.
        Vec3 want = toTarget.sqrLength() > 1e-8f ? toTarget.normalized() : Vec3{};
        // With Slip 10 and a frame of 0.02 s, a fifth of the remaining difference is closed.
        moveDirection = Vec3::lerp(moveDirection, want, dt * Slip);
    } else {
        if (anim) anim->CrossFade(IdlePose, kPoseFade);
        moveDirection = Vec3{};
    }
    // Speed scales the vertical part too, so a faster runner also falls faster.
    Vec3 motion = Vec3{moveDirection.x, fallvelocity, moveDirection.z} * (Speed * dt);
    if (characterController) characterController->move(motion);
    // With the default GravityMult, 0.02 s in the air adds -1.8.
    if (!isGrounded) fallvelocity += GravityMult * kGravity * dt;
}

void Enemy::think() {
    // The default of 0 makes the first frame draw a target at once.
    if (timethink > 0) {
        --timethink;
        return;
    }
    platform::Random& rng = random();
    float x = static_cast<float>(rng.range(kMapMin, kMapMax));
    float z = static_cast<float>(rng.range(kMapMin, kMapMax));
    targetPosition = {x, 0, z};
    timethink = rng.range(kThinkMin, kThinkMax);
    // The upper end is excluded, so this gives 0 or 1.
    state = rng.range(0, 2);
}

void Enemy::turnTowardTarget() {
    Vec3 toTarget = targetPosition - transform().position();
    if (toTarget.sqrLength() < 1e-8f) return;
    platform::Quat facing = platform::Quat::lookRotation(toTarget);
    transform().setRotation(platform::Quat::lerp(transform().rotation(), facing, time().deltaTime() * kTurnRate));
}

bool Enemy::GroundChecking() {
    const platform::Collider* collider = collider_.of(&object());
    if (!collider) return false;
    // The controller's own answer is taken first; the downward ray is cast only when it reports no
    // ground or is absent.
    if (characterController && characterController->isGrounded()) return true;
    auto* world = engine().findSystem<platform::PhysicsWorld>();
    if (!world) return false;
    platform::RaycastHit hit;
    return world->raycast(collider->bounds().center, Vec3::down(), DistanceToGround + 0.1f, hit);
}

}  // namespace game
