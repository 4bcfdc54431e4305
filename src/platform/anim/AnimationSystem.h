// AnimationSystem: moves every enabled clip player and animator on by the
// frame's scaled time, after the frame's game logic (in the render step), so
// game code reads clip times as of the end of the previous frame.
// Add it once per engine: engine.addSystem<AnimationSystem>().
#pragma once

#include <unordered_map>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"

namespace platform {

class Animation;
class Animator;
class ComponentRegistry;

class AnimationSystem : public EngineSystem {
public:
    SystemPhase phase() const override { return SystemPhase::Animation; }
    explicit AnimationSystem(Engine& engine) : engine_(engine) {}

    void render() override;

    void add(Animation& player);
    void remove(Animation& player);
    void add(Animator& animator);
    void remove(Animator& animator);
    size_t playerCount() const { return players_.size(); }
    size_t animatorCount() const { return animators_.size(); }

private:
    // Members in the order they were added. Each remembers its slot, so
    // adding and removing one costs O(1) however many there are; a removal
    // leaves a hole that a pass over the list closes once holes are half of
    // it.
    template <class T>
    class Members {
    public:
        void add(T& item);
        void remove(T& item);
        size_t size() const { return items_.size() - holes_; }
        // Runs `fn` on every live member and closes the holes.
        template <class F>
        void forEachLive(F&& fn);

    private:
        std::vector<Ref<T>> items_;
        std::unordered_map<const T*, size_t> slots_;
        size_t holes_ = 0;
    };

    Engine& engine_;
    Members<Animation> players_;
    Members<Animator> animators_;
};

}  // namespace platform
