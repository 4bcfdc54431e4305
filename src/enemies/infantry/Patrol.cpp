/*
 * Sets the ride clip to loop at the start, then polls the vehicle's isClose on each frame and does
 * nothing until it is set. From then on the same three steps repeat every frame: position, clip
 * stop, attack enable. No state is kept here, so the hand-over follows isClose alone.
 */
#include "enemies/infantry/Patrol.h"

#include "enemies/MarineTroopHitDownToRun.h"
#include "enemies/vehicles/LerpObject.h"
#include "platform/anim/Animation.h"
#include "platform/anim/AnimationClip.h"
#include "platform/core/SceneObject.h"

namespace game {

using namespace platform;

namespace {
Animation* clipsOf(const Ref<Transform>& model) { return model ? model->object().getComponent<Animation>() : nullptr; }
}  // namespace

void Patrol::describe(Fields& f) {
    f.field("reached", reached)
        .field("destinationCube", destinationCube)
        .field("marineAttack", marineAttack)
        .field("moveAnim", moveAnim)
        .field("model", model);
}

void Patrol::onStart() {
    Animation* anim = clipsOf(model);
    // The wrap mode sits on the player's state for the clip, so a clip the player does not hold is
    // skipped.
    if (anim && moveAnim)
        if (AnimationState* run = anim->state(moveAnim->name)) run->wrapMode = WrapMode::Loop;
}

void Patrol::onFrame() {
    // The vehicle wrecked before it arrived: the rider never gets down.
    if (!reached || !reached->isClose) return;
    transform().setPosition(destinationCube->transform().position());
    if (Animation* anim = clipsOf(model); anim && moveAnim) anim->Stop(moveAnim->name);
    marineAttack->setEnabled(true);
}

}  // namespace game
