// AnimationState: the playing state of one clip on one clip player: its
// time, speed, blend weight and wrap mode. Each player has one state per clip
// name.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/core/Ref.h"

namespace platform {

class Transform;
class Animation;

class AnimationState {
public:
    AnimationState(std::string name, std::shared_ptr<AnimationClip> clip, WrapMode wrap);

    const std::string& name() const { return name_; }
    const std::shared_ptr<AnimationClip>& clip() const { return clip_; }
    float length() const { return clip_ ? clip_->playLength() : 0.f; }

    float time = 0;   // seconds since the clip started (grows past the end for looping clips)
    float speed = 1;  // playback rate; negative runs backwards
    float weight = 0; // blend weight, 0..1 (1 while it plays alone)
    WrapMode wrapMode = WrapMode::Once;

    // time / length. A Once clip that reached its end keeps reading 1 or
    // more until it is played or stopped again.
    float normalizedTime() const;
    void setNormalizedTime(float t) { time = t * length(); }

    bool isPlaying() const { return playing_; }
    // Fading: the weight is moving towards a target.
    bool isFading() const { return fadeSeconds_ > 0; }

private:
    friend class Animation;
    void start();                // plays from the beginning unless it already plays
    void stop();                 // stops and rewinds
    void fadeTo(float target, float seconds, bool stopAtZero);
    // Moves time and weight on by dt; true when a Once clip ended now.
    bool advance(float dt);

    // What a frame reads of a playing state follows the public fields
    // above, together: a crowd's frame reads a state of every soldier, and
    // each line more is thousands of lines. Names and handles are read on
    // lookups and first use.
    bool playing_ = false;
    bool reachedEnd_ = false;     // for clips of zero length
    bool stopWhenFaded_ = false;
    bool targetPointersTaken_ = false;
    bool targetsDistinct_ = true;  // of the pointers taken: no two keyed curves share a transform
    bool endedNow_ = false;        // a Once clip that reached its end in this frame's advance
    float fadeTarget_ = 1;
    float fadeSeconds_ = 0;       // 0: no fade in progress
    std::shared_ptr<AnimationClip> clip_;
    uint64_t targetPointersAt_ = 0;
    // The transforms the clip's curves drive as plain pointers, read every
    // frame while no object was destroyed since they were taken
    // (Engine::releasedObjects).
    std::vector<Transform*> targetPointers_;
    std::string name_;
    // The same transforms by handle, found by path on first use.
    std::vector<Ref<Transform>> targets_;
    std::vector<bool> targetLooked_;
};

}  // namespace platform
