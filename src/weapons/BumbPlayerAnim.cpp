/*
 * Sets the throw clip to run once per play, then requests it on each frame while bumbAnim is set
 * on the thrower.
 */
#include "weapons/BumbPlayerAnim.h"

#include "platform/anim/Animation.h"
#include "platform/core/SceneObject.h"
#include "weapons/BumbThrough.h"

namespace game {

using namespace platform;

void BumbPlayerAnim::describe(Fields& f) {
    f.field("bumbThroughAnim", bumbThroughAnim).field("model", model).field("bumbThrough", bumbThrough);
}

void BumbPlayerAnim::onStart() {
    if (!bumbThroughAnim || !model) return;
    // Without an Animation on the model, or a state under the clip's name, the wrap mode stays as
    // it was. Once gives the throw an end, after which onFrame can start it again.
    if (auto* player = model->object().getComponent<Animation>())
        if (auto* throwState = player->state(bumbThroughAnim->name)) throwState->wrapMode = WrapMode::Once;
}

void BumbPlayerAnim::onFrame() {
    if (!bumbThrough->bumbAnim || !bumbThroughAnim || !model) return;
    // Play keeps a running throw going and restarts a finished one.
    if (auto* player = model->object().getComponent<Animation>()) player->Play(bumbThroughAnim->name);
}

}  // namespace game
