/*
 * Holds three independent components that each apply one effect anew on every frame: a zero scale,
 * a clip or a light colour. They share no state.
 */
#include "enemies/props/SceneAnimations.h"

#include <cmath>

#include "platform/anim/Animation.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Light.h"

namespace game {

// Written every frame, so a scale set elsewhere does not last.
void TransformScaleZero::onFrame() { transform().setLocalScale({0, 0, 0}); }

void ActiveAnim::describe(platform::Fields& f) {
    Component::describe(f);
    f.field("activeAnim", activeAnim).field("model", model);
}

namespace {
platform::Animation* clipPlayer(const platform::Ref<platform::Transform>& model) {
    return model ? model->object().getComponent<platform::Animation>() : nullptr;
}
}  // namespace

void ActiveAnim::onStart() {
    platform::Animation* anim = clipPlayer(model);
    if (!anim || !activeAnim) return;
    // Set at the start, before onFrame first asks for the clip.
    if (auto* state = anim->state(activeAnim->name)) state->wrapMode = platform::WrapMode::Once;
}

void ActiveAnim::onFrame() {
    platform::Animation* anim = clipPlayer(model);
    if (anim && activeAnim) anim->Play(activeAnim->name);
}

void ChangeSpotLightColor::describe(platform::Fields& f) {
    Component::describe(f);
    f.field("duration", duration).field("color0", color0).field("color1", color1);
}

// The game time ping-pongs over [0, duration]: one full cycle of colours
// takes twice the duration.
void ChangeSpotLightColor::onFrame() {
    auto* light = getComponent<platform::Light>();
    // A zero duration would divide by zero below.
    if (!light || duration <= 0) return;
    float cycle = 2 * duration;
    float phase = std::fmod(static_cast<float>(time().time()), cycle);
    // The second half of the cycle runs backwards. With duration 2, time 5 gives phase 1 and t 0.5
    // on the way to color1; time 7 gives phase 3 and (4 - 3) / 2 = 0.5 on the way back.
    float t = (phase <= duration ? phase : cycle - phase) / duration;
    light->color = platform::Color::lerp(color0, color1, t);
}

}  // namespace game
