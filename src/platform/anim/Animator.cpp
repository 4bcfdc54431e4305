/*
 * Runs one clip on the object without blending. Enabling registers with the AnimationSystem, whose
 * calls to advance move the time, wrap it into the clip and write the sampled pose straight to the
 * transforms. The start pose is captured on the first enable, before any key is applied, because
 * relative paths are measured from it.
 */
#include "platform/anim/Animator.h"

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/PoseBlend.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace platform {

void Animator::describe(Fields& f) {
    Component::describe(f);
    f.field("clip", clip).field("speed", speed).field("relative", relative);
}

void Animator::onEnable() {
    if (auto* system = engine().findSystem<AnimationSystem>()) {
        system->add(*this);
        registered_ = true;
    } else {
        warnOnce("Animator on \"" + object().name() + "\": the engine has no AnimationSystem, it will not move");
    }
    captureStart();
}

void Animator::onDisable() {
    if (!registered_) return;
    if (auto* system = engine().findSystem<AnimationSystem>()) system->remove(*this);
    registered_ = false;
}

void Animator::captureStart() {
    // Capturing again on a later enable would take a pose the path had already moved, and the
    // offsets would pile up.
    if (startCaptured_) return;
    startCaptured_ = true;
    startPosition_ = transform().localPosition();
    startRotation_ = transform().localRotation();
}

void Animator::Play() {
    time_ = 0;
    ended_ = false;
}

bool Animator::isPlaying() const { return isActiveAndEnabled() && clip && !ended_; }

float Animator::normalizedTime() const {
    float len = clip ? clip->playLength() : 0.f;
    return len > 0 ? time_ / len : (ended_ ? 1.f : 0.f);
}

void Animator::advance(float dt) {
    if (!clip || ended_) return;
    time_ += dt * speed;
    float len = clip->playLength();
    WrapMode mode = clip->wrapMode == WrapMode::Default ? WrapMode::Once : clip->wrapMode;
    // The flag is set before posing, so this last call still writes the end pose; later calls
    // return early.
    if (mode == WrapMode::Once && (speed >= 0 ? time_ >= len : time_ <= 0)) ended_ = true;
    pose(wrapClipTime(time_, len, mode));
}

void Animator::pose(float sampleTime) {
    for (const auto& curve : clip->curves) {
        if (!curve.path.empty()) {
            // Children are looked up on each pass, and a path that finds none is skipped.
            // `relative` has no effect on them.
            if (Transform* child = transform().find(curve.path)) poseCurve(*child, curve, sampleTime);
            continue;
        }
        if (!relative) {
            poseCurve(transform(), curve, sampleTime);
            continue;
        }
        // Relative paths start from where the object stood.
        Transform& t = transform();
        // The offset is turned by the start rotation: a key of (0, 0, 5) lies five units along the
        // object's starting z axis. Scale keys below replace the scale outright.
        if (!curve.position.empty()) t.setLocalPosition(startPosition_ + startRotation_ * sampleKeys(curve.position, sampleTime));
        if (!curve.rotation.empty()) t.setLocalRotation(startRotation_ * Quat::euler(sampleKeys(curve.rotation, sampleTime)));
        if (!curve.scale.empty()) t.setLocalScale(sampleKeys(curve.scale, sampleTime));
    }
}

}  // namespace platform
