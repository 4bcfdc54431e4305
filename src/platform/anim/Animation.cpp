/*
 * Plays named clips by blending their curves into the transforms of this object and those below
 * it. Each clip name has one AnimationState, built on first need. Play, CrossFade, PlayQueued and
 * Stop only change the states and the queue; advance moves the playing states on, gathers their
 * curves in one PoseBlend and applies it. states_ and stateNames_ run in parallel, so an index
 * must mean the same clip in both.
 */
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
    // The authored states must exist first, so that a clip of the same name is found and replaced
    // at its index.
    buildStates();
    auto fresh = std::make_unique<AnimationState>(name, newClip, resolvedWrap(*newClip));
    if (int i = stateIndex(name); i >= 0) {
        // This destroys the old state, so a pointer got earlier from state() for this name must
        // not be kept.
        states_[static_cast<size_t>(i)] = std::move(fresh);
        return;
    }
    states_.push_back(std::move(fresh));
    stateNames_.push_back(std::move(name));
}

AnimationState* Animation::findOrWarn(std::string_view name) {
    if (AnimationState* s = state(name)) return s;
    warnOnce("Animation on \"" + object().name() + "\" has no clip named \"" + std::string(name) + "\"");
    return nullptr;
}

void Animation::stopOthers(const AnimationState* keep) {
    for (auto& s : states_)
        if (s.get() != keep && s->playing_) s->stop();
}

bool Animation::Play() {
    if (!clip) return false;
    // The default clip may have been set to one the player has no state for yet.
    if (!state(clip->name)) AddClip(clip, clip->name);
    return Play(clip->name);
}

bool Animation::Play(std::string_view name) {
    // The lookup comes before any change, so an unknown name leaves the queue and the playing
    // clips as they were.
    AnimationState* s = findOrWarn(name);
    if (!s) return false;
    queue_.clear();
    stopOthers(s);
    s->start();
    s->weight = 1;
    // Cancels a fade left from an earlier CrossFade, which would otherwise go on changing the
    // weight.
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
    // A clip that is already playing fades on from its present weight, so repeating the call does
    // not make it drop to 0.
    if (!s->playing_) s->weight = 0;
    s->start();
    s->fadeTo(1, fadeLength, false);
    for (auto& other : states_)
        if (other.get() != s && other->playing_) other->fadeTo(0, fadeLength, true);
}

void Animation::PlayQueued(std::string_view name) {
    AnimationState* s = findOrWarn(name);
    if (!s) return;
    if (!isPlaying()) {
        stopOthers(s);
        s->start();
        s->weight = 1;
        return;
    }
    queue_.emplace_back(name);
}

void Animation::startNextQueued() {
    // Copied, because the erase below destroys the string in the queue.
    std::string next = queue_.front();
    queue_.erase(queue_.begin());
    AnimationState* s = state(next);
    if (!s) return;
    stopOthers(s);
    s->start();
    s->weight = 1;
    s->fadeSeconds_ = 0;
}

void Animation::Stop() {
    buildStates();
    queue_.clear();
    for (auto& s : states_) s->stop();
}

void Animation::Stop(std::string_view name) {
    // Takes out every queued entry of this name, even if the clip itself is not playing.
    std::erase(queue_, std::string(name));
    if (AnimationState* s = state(name)) s->stop();
}

bool Animation::IsPlaying(std::string_view name) const {
    const AnimationState* s = state(name);
    return s && s->playing_;
}

bool Animation::isPlaying() const {
    buildStates();
    return std::any_of(states_.begin(), states_.end(), [](const auto& s) { return s->playing_; });
}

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

void Animation::advance(float dt) {
    buildStates();
    PoseBlend& blend = blend_;
    blend.clear();  // a pass cut short by an error leaves nothing behind
    for (auto& s : states_) {
        if (!s->playing_) continue;
        // The end is only noted here and acted on after the curves are added, so a finished clip
        // still gives its last pose.
        bool ended = s->advance(dt);
        if (!s->playing_) continue;  // faded out
        if (s->clip_ && !s->clip_->curves.empty()) {
            float at = wrapClipTime(s->time, s->length(), s->wrapMode);
            auto& curves = s->clip_->curves;
            // True on first use or when the number of curves has changed. All three lists are
            // indexed by curve, so they are resized together.
            if (s->targets_.size() != curves.size()) {
                s->targets_.assign(curves.size(), Ref<Transform>());
                s->targetLooked_.assign(curves.size(), false);
                s->targetPointers_.assign(curves.size(), nullptr);
                s->targetPointersTaken_ = false;
            }
            // While no object went, the targets found last frame are all
            // still there: no handle needs asking.
            const uint64_t released = engine().releasedObjects();
            // If 40 objects had been released at the last pass and the count is still 40, the
            // plain pointers are used as they are; at 41 each one is fetched again through
            // liveTarget.
            const bool pointersHold = s->targetPointersTaken_ && s->targetPointersAt_ == released;
            for (size_t i = 0; i < curves.size(); ++i) {
                if (!pointersHold) s->targetPointers_[i] = liveTarget(*s, curves[i], i);
                if (Transform* t = s->targetPointers_[i]) blend.add(*t, curves[i], at, s->weight);
            }
            s->targetPointersTaken_ = true;
            s->targetPointersAt_ = released;
        }
        if (ended) s->playing_ = false;
    }
    // Applied once after all states are in, so clips that drive the same transform are mixed by
    // weight.
    blend.apply();
    // The queue waits until nothing plays, so a clip that does not end holds it up. The clip
    // started here is first advanced in the next call.
    if (!queue_.empty() && !isPlaying()) startNextQueued();
}

}  // namespace platform
