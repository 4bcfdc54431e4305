// Animation: the clip player of an object. It holds named clips (by their
// asset names), plays, cross-fades, queues and stops them, and each frame
// samples the keyframes of the playing clips onto the transforms below its
// object, blending by weight during a cross-fade.
//
// Clips advance in the AnimationSystem's render step, after the frame's game
// logic: an engine without an AnimationSystem never moves its clips on (the
// player says so in the log once when it is enabled).
//
// All clips share one layer: Play and CrossFade stop (or fade out) every
// other clip of the player. The states are made from `clip` and `clips` on
// first use; clips added later join through AddClip.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimationState.h"
#include "platform/anim/PoseBlend.h"
#include "platform/core/Component.h"

namespace platform {

class Animation : public Component {
public:
    // ---- authored
    std::shared_ptr<AnimationClip> clip;                // the default clip
    std::vector<std::shared_ptr<AnimationClip>> clips;  // every clip the player knows
    bool playAutomatically = true;                      // plays the default clip when enabled
    WrapMode wrapMode = WrapMode::Default;              // for clips whose own mode is Default

    void describe(Fields& f) override;
    void onEnable() override;
    void onDisable() override;

    // ---- playing
    // Plays the default clip; false when there is none.
    bool Play();
    // Plays a clip at full weight and stops all others. A clip that already
    // plays goes on; a stopped or finished one starts from its beginning.
    // False (and one warning per name) when the player has no such clip.
    bool Play(std::string_view name);
    // Fades `name` in and every other playing clip out over `fadeLength`
    // seconds; the faded-out clips stop when their weight reaches 0.
    void CrossFade(std::string_view name, float fadeLength = 0.3f);
    // Plays `name` once no clip plays any more (at once when none does).
    void PlayQueued(std::string_view name);
    // Stops and rewinds all clips and forgets queued ones.
    void Stop();
    void Stop(std::string_view name);

    bool IsPlaying(std::string_view name) const;
    bool isPlaying() const;
    // Nothing plays and nothing is queued: advancing it would change nothing
    // until a clip starts (which wakes it in the AnimationSystem).
    bool idle() const { return playingStates_ == 0 && queue_.empty(); }

    // The state of a clip by name, or nullptr.
    AnimationState* state(std::string_view name);
    const AnimationState* state(std::string_view name) const;
    AnimationState* operator[](std::string_view name) { return state(name); }
    const std::vector<std::unique_ptr<AnimationState>>& states() const;
    // Adds a clip under `name` (replacing a state of that name).
    void AddClip(std::shared_ptr<AnimationClip> newClip, std::string name);
    int GetClipCount() const { return static_cast<int>(states().size()); }
    const std::vector<std::string>& queued() const { return queue_; }

    // Moves the playing clips on by `dt` seconds and poses the transforms.
    // Called by the AnimationSystem once per frame.
    void advance(float dt);
    // The same, for a caller that already knows Engine::releasedObjects().
    void advance(float dt, uint64_t releasedObjects);

private:
    void buildStates() const;
    int stateIndex(std::string_view name) const;  // in states_, or -1
    AnimationState* findOrWarn(std::string_view name);
    WrapMode resolvedWrap(const AnimationClip& c) const;
    // Every change of a state's playing flag goes through these two (and
    // advance), so playingStates_ stays the number of playing states.
    void startState(AnimationState& s);
    void stopState(AnimationState& s);
    void stopOthers(const AnimationState* keep);
    void startNextQueued();
    void poseTransforms();
    Transform* liveTarget(AnimationState& s, const TransformCurve& curve, size_t i);
    Transform* const* targetsOf(AnimationState& s, uint64_t releasedObjects);
    static bool distinctTargets(const std::vector<Transform*>& targets, const std::vector<TransformCurve>& curves);
    static bool keysTransforms(const AnimationState& s);
    void advancePlaying(float dt, uint64_t releasedObjects);
    void addToBlend(AnimationState& s, uint64_t releasedObjects);
    void poseAlone(AnimationState& s, uint64_t releasedObjects);

    mutable std::vector<std::unique_ptr<AnimationState>> states_;
    mutable std::vector<std::string> stateNames_;  // states_' names, in the same order
    mutable bool statesBuilt_ = false;
    std::vector<std::string> queue_;
    bool registered_ = false;
    // How many states play: a player with none (a soldier's firing clips
    // while it runs) costs one look at itself a frame.
    int playingStates_ = 0;
    PoseBlend blend_;  // kept between frames: its list is reused, not reallocated
};

}  // namespace platform
