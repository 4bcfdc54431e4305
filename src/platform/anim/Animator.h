// Animator: plays one keyframed path on its own object (the intro camera
// flight, trains on their rails). It runs while it is enabled and stands
// still, holding its pose, while disabled; enabling it again goes on from
// where it stopped.
#pragma once

#include <memory>

#include "platform/anim/AnimationClip.h"
#include "platform/core/Component.h"

namespace platform {

class Animator : public Component {
public:
    // ---- authored
    std::shared_ptr<AnimationClip> clip;  // curve "" moves this object; other paths move its children
    float speed = 1;
    // When set, the path is an offset from where the object stood when the
    // animator first ran: positions add to it, rotations follow it.
    bool relative = false;

    void describe(Fields& f) override;
    void onEnable() override;
    void onDisable() override;

    // Starts the path again from its beginning.
    void Play();
    // True while enabled and the path has not ended (Once paths end).
    bool isPlaying() const;
    float time() const { return time_; }
    void setTime(float t) { time_ = t; ended_ = false; }
    float normalizedTime() const;

    // Moves the path on by `dt` seconds. Called by the AnimationSystem.
    void advance(float dt);

private:
    void captureStart();
    void pose(float sampleTime);

    float time_ = 0;
    bool ended_ = false;
    bool startCaptured_ = false;
    Vec3 startPosition_;
    Quat startRotation_;
    bool registered_ = false;
};

}  // namespace platform
