#include "platform/anim/Animation.h"

#include <algorithm>

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/PoseBlend.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace platform {

void Animation::describe(Fields& f) {
    Component::describe(f);
    f.field("clip", clip).field("clips", clips).field("playAutomatically", playAutomatically).field("wrapMode", wrapMode);
}

void Animation::onEnable() {
    if (auto* system = engine().findSystem<AnimationSystem>()) {
        system->add(*this);
        registered_ = true;
    } else {
        warnOnce("Animation on \"" + object().name() + "\": the engine has no AnimationSystem, clips will not advance");
    }
    // Runs on each enable, so switching the component off and on plays the default clip again.
    if (playAutomatically && clip) Play();
}

void Animation::onDisable() {
    if (!registered_) return;
    if (auto* system = engine().findSystem<AnimationSystem>()) system->remove(*this);
    registered_ = false;
}

// The clip's own mode wins, then the component's, then Once. The result is fixed when a state is
// made, so a later change of wrapMode does not reach existing states.
WrapMode Animation::resolvedWrap(const AnimationClip& c) const {
    if (c.wrapMode != WrapMode::Default) return c.wrapMode;
    return wrapMode != WrapMode::Default ? wrapMode : WrapMode::Once;
}

void Animation::buildStates() const {
    // The authored lists are read once; clips that come later get their state through AddClip.
    if (statesBuilt_) return;
    statesBuilt_ = true;
    auto addState = [&](const std::shared_ptr<AnimationClip>& c) {
        // The first clip of a name wins. The default clip is added last, so it gets no second
        // state when clips already lists it.
        if (!c || stateIndex(c->name) >= 0) return;
        states_.push_back(std::make_unique<AnimationState>(c->name, c, resolvedWrap(*c)));
        stateNames_.push_back(c->name);
    };
    for (const auto& c : clips) addState(c);
    addState(clip);
}

const std::vector<std::unique_ptr<AnimationState>>& Animation::states() const {
    buildStates();
    return states_;
}

// Soldiers ask for their clips by name several times a frame: the names sit
// side by side, so a lookup reads them and not every state.
int Animation::stateIndex(std::string_view name) const {
    for (size_t i = 0; i < stateNames_.size(); ++i)
        if (stateNames_[i] == name) return static_cast<int>(i);
    return -1;
}

AnimationState* Animation::state(std::string_view name) {
    buildStates();
    int i = stateIndex(name);
    return i < 0 ? nullptr : states_[static_cast<size_t>(i)].get();
}

const AnimationState* Animation::state(std::string_view name) const {
    return const_cast<Animation*>(this)->state(name);
}

void Animation::AddClip(std::shared_ptr<AnimationClip> newClip, std::string name) {
    if (!newClip) return;
    buildStates();
    AnimationState fresh(name, newClip, resolvedWrap(*newClip));
    if (int i = stateIndex(name); i >= 0) {
        // Replaced in place: a state already handed out by state() stays
        // valid and reads the new clip from now on.
        AnimationState& old = *states_[static_cast<size_t>(i)];
        if (old.playing_) --playingStates_;
        old = std::move(fresh);
        return;
    }
    states_.push_back(std::make_unique<AnimationState>(std::move(fresh)));
    stateNames_.push_back(std::move(name));
}

AnimationState* Animation::findOrWarn(std::string_view name) {
    if (AnimationState* s = state(name)) return s;
    warnOnce("Animation on \"" + object().name() + "\" has no clip named \"" + std::string(name) + "\"");
    return nullptr;
}

void Animation::startState(AnimationState& s) {
    if (!s.playing_ && ++playingStates_ == 1 && registered_)
        if (auto* system = engine().findSystem<AnimationSystem>()) system->wake(*this);
    s.start();
}

void Animation::stopState(AnimationState& s) {
    if (s.playing_) --playingStates_;
    s.stop();
}

void Animation::stopOthers(const AnimationState* keep) {
    for (auto& s : states_)
        if (s.get() != keep && s->playing_) stopState(*s);
}

bool Animation::Play() {
    if (!clip) return false;
    // The default clip may have been set to one the player has no state for yet.
    if (!state(clip->name)) AddClip(clip, clip->name);
    return Play(clip->name);
}

bool Animation::Play(std::string_view name) {
    AnimationState* s = findOrWarn(name);
    if (!s) return false;
    queue_.clear();
    // A soldier asks for its run clip every frame: when that clip already
    // plays alone there is nothing to stop.
    if (!(s->playing_ && playingStates_ == 1)) stopOthers(s);
    startState(*s);
    s->weight = 1;
    s->fadeSeconds_ = 0;
    return true;
}

void Animation::CrossFade(std::string_view name, float fadeLength) {
    if (fadeLength <= 0) {
        Play(name);
        return;
    }
    AnimationState* s = findOrWarn(name);
    if (!s) return;
    queue_.clear();
    if (!s->playing_) s->weight = 0;
    startState(*s);
    s->fadeTo(1, fadeLength, false);
    for (auto& other : states_)
        if (other.get() != s && other->playing_) other->fadeTo(0, fadeLength, true);
}

void Animation::PlayQueued(std::string_view name) {
    AnimationState* s = findOrWarn(name);
    if (!s) return;
    if (!isPlaying()) {
        stopOthers(s);
        startState(*s);
        s->weight = 1;
        return;
    }
    queue_.emplace_back(name);
}

void Animation::startNextQueued() {
    std::string next = queue_.front();
    queue_.erase(queue_.begin());
    AnimationState* s = state(next);
    if (!s) return;
    stopOthers(s);
    startState(*s);
    s->weight = 1;
    s->fadeSeconds_ = 0;
}

void Animation::Stop() {
    buildStates();
    queue_.clear();
    for (auto& s : states_) stopState(*s);
}

void Animation::Stop(std::string_view name) {
    std::erase(queue_, std::string(name));
    if (AnimationState* s = state(name)) stopState(*s);
}

bool Animation::IsPlaying(std::string_view name) const {
    const AnimationState* s = state(name);
    return s && s->playing_;
}

bool Animation::isPlaying() const { return playingStates_ > 0; }

// The transform a state's curve drives, found by path on first use; null
// once it is gone or when nothing is at the path.
Transform* Animation::liveTarget(AnimationState& s, const TransformCurve& curve, size_t i) {
    if (!s.targets_[i] && !s.targetLooked_[i]) {
        // The flag is set before the search, so a path that leads nowhere costs one search and one
        // warning, not one on every frame. A target that was found and later destroyed is not
        // searched for again.
        s.targetLooked_[i] = true;
        Transform* t = curve.path.empty() ? &transform() : transform().find(curve.path);
        if (t)
            s.targets_[i] = t;
        else
            Log::warning("Animation on \"" + object().name() + "\": clip \"" + s.name() + "\" animates \"" +
                         curve.path + "\", which is not below it");
    }
    return s.targets_[i].get();
}

// The transforms the state's curves drive, as plain pointers (null where a
// curve drives nothing). While no object went since they were taken
// (Engine::releasedObjects), the ones found last frame are all still there
// and no handle needs asking.
Transform* const* Animation::targetsOf(AnimationState& s, uint64_t released) {
    const auto& curves = s.clip_->curves;
    // The three lists always have one entry a curve: the pointers, which
    // the frame reads anyway, say when they need making.
    if (s.targetPointers_.size() != curves.size()) {
        s.targets_.assign(curves.size(), Ref<Transform>());
        s.targetLooked_.assign(curves.size(), false);
        s.targetPointers_.assign(curves.size(), nullptr);
        s.targetPointersTaken_ = false;
    }
    if (!s.targetPointersTaken_ || s.targetPointersAt_ != released) {
        for (size_t i = 0; i < curves.size(); ++i) s.targetPointers_[i] = liveTarget(s, curves[i], i);
        s.targetPointersTaken_ = true;
        s.targetPointersAt_ = released;
        s.targetsDistinct_ = distinctTargets(s.targetPointers_, curves);
    }
    return s.targetPointers_.data();
}

// Whether no two curves that key something drive the same transform: the
// blend would sum such curves, a curve written alone would overwrite the other.
bool Animation::distinctTargets(const std::vector<Transform*>& targets, const std::vector<TransformCurve>& curves) {
    for (size_t i = 0; i < targets.size(); ++i) {
        if (!targets[i] || curves[i].empty()) continue;
        for (size_t j = i + 1; j < targets.size(); ++j)
            if (targets[j] == targets[i] && !curves[j].empty()) return false;
    }
    return true;
}

bool Animation::keysTransforms(const AnimationState& s) { return s.clip_ && !s.clip_->curves.empty(); }

void Animation::addToBlend(AnimationState& s, uint64_t released) {
    float at = wrapClipTime(s.time, s.length(), s.wrapMode);
    const auto& curves = s.clip_->curves;
    Transform* const* targets = targetsOf(s, released);
    for (size_t i = 0; i < curves.size(); ++i)
        if (Transform* t = targets[i]) blend_.add(*t, curves[i], at, s.weight);
}

// One clip alone gives each transform the very numbers the blend would
// (the same sums over one pose), without gathering them first.
void Animation::poseAlone(AnimationState& s, uint64_t released) {
    float at = wrapClipTime(s.time, s.length(), s.wrapMode);
    const auto& curves = s.clip_->curves;
    Transform* const* targets = targetsOf(s, released);
    if (!s.targetsDistinct_) {
        addToBlend(s, released);
        blend_.apply();
        return;
    }
    // In a crowd the bones are far out of cache by the time their clip
    // poses them: ask for all of them at once, so their loads overlap
    // instead of coming one after the other.
    for (size_t i = 0; i < curves.size(); ++i)
        if (const Transform* bone = targets[i]) bone->prefetchFrameFields();
    for (size_t i = 0; i < curves.size(); ++i)
        if (Transform* t = targets[i]) PoseBlend::poseWeighted(*t, curves[i], at, s.weight);
}

void Animation::advance(float dt) { advance(dt, engine().releasedObjects()); }

void Animation::advance(float dt, uint64_t releasedObjects) {
    buildStates();
    if (playingStates_ > 0) advancePlaying(dt, releasedObjects);
    if (!queue_.empty() && !isPlaying()) startNextQueued();
}

// Moves every playing clip on, then poses: one clip alone is written
// directly, several are blended. A Once clip that ended this frame still
// gives its last pose.
void Animation::advancePlaying(float dt, uint64_t releasedObjects) {
    blend_.clear();  // a pass cut short by an error leaves nothing behind
    AnimationState* posing = nullptr;
    int posingCount = 0;
    for (auto& s : states_) {
        if (!s->playing_) continue;
        s->endedNow_ = s->advance(dt);
        if (!s->playing_) {  // faded out
            --playingStates_;
            continue;
        }
        if (keysTransforms(*s)) {
            posing = s.get();
            ++posingCount;
        }
    }
    if (posingCount == 1) {
        poseAlone(*posing, releasedObjects);
    } else if (posingCount > 1) {
        for (auto& s : states_)
            if (s->playing_ && keysTransforms(*s)) addToBlend(*s, releasedObjects);
        blend_.apply();
    }
    for (auto& s : states_)
        if (s->playing_ && s->endedNow_) {
            s->playing_ = false;
            --playingStates_;
        }
}

}  // namespace platform
