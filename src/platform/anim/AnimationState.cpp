/*
 * Runs one clip's clock and blend weight: start and fadeTo only set values, and advance then
 * applies them step by step, fade before time.
 */
#include "platform/anim/AnimationState.h"

#include "platform/core/Transform.h"

namespace platform {

AnimationState::AnimationState(std::string name, std::shared_ptr<AnimationClip> clip, WrapMode wrap)
    : wrapMode(wrap), clip_(std::move(clip)), name_(std::move(name)) {}

float AnimationState::normalizedTime() const {
    float len = length();
    if (len > 0) return time / len;
    return reachedEnd_ ? 1.f : 0.f;
}

void AnimationState::start() {
    if (!playing_) {
        // Backwards play begins at the end; from 0, advance would report the end at once.
        time = speed >= 0 ? 0.f : length();
        reachedEnd_ = false;
    }
    playing_ = true;
}

void AnimationState::stop() {
    playing_ = false;
    reachedEnd_ = false;
    time = 0;
    weight = 0;
    fadeSeconds_ = 0;
}

void AnimationState::fadeTo(float target, float seconds, bool stopAtZero) {
    fadeTarget_ = target;
    fadeSeconds_ = seconds;
    stopWhenFaded_ = stopAtZero;
}

bool AnimationState::advance(float dt) {
    if (fadeSeconds_ > 0) {
        // The rate is per full unit of weight, not per distance left: with 0.5 seconds and dt 0.1
        // the step is 0.2, so 0.5 reaches 0 in three calls.
        weight = mathf::moveTowards(weight, fadeTarget_, dt / fadeSeconds_);
        if (weight == fadeTarget_) {
            fadeSeconds_ = 0;
            if (stopWhenFaded_ && weight <= 0) {
                stop();
                // A completed fade-out is not reported as a clip end.
                return false;
            }
        }
    }
    time += dt * speed;
    bool once = wrapMode == WrapMode::Once || wrapMode == WrapMode::Default;
    if (!once) return false;
    float len = length();
    bool ended = speed >= 0 ? time >= len : time <= 0;
    if (ended) reachedEnd_ = true;
    return ended;
}

}  // namespace platform
