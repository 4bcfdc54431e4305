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
    // A clip player that started a clip after it rested (see Members::rest).
    void wake(Animation& player);
    void add(Animator& animator);
    void remove(Animator& animator);
    size_t playerCount() const { return players_.size(); }
    size_t animatorCount() const { return animators_.size(); }

private:
    // Members in the order they were added. Each remembers its slot, so
    // adding and removing one costs O(1) however many there are; a removal
    // leaves a hole that a pass over the list closes once holes are half of
    // it.
    //
    // A member with nothing to do rests in its slot: the pass skips it
    // without reading it (a crowd's clip players that play nothing cost no
    // cache line of theirs) until it is woken or added again. Resting keeps
    // the slot, so the members still move on in the order they were added
    // (two players may pose the same bone: the later one wins).
    template <class T>
    class Members {
    public:
        void add(T& item);
        void remove(T& item);
        void wake(T& item);
        size_t size() const { return items_.size() - holes_; }
        // Runs `fn` on every live member that is not resting and closes the
        // holes; a member for which `fn` answers true rests from then on.
        template <class F>
        void forEachLive(F&& fn);

    private:
        struct Slot {
            Ref<T> item;
            bool resting = false;
        };
        static constexpr size_t kPrefetchAhead = 4;
        std::vector<Slot> items_;
        std::unordered_map<const T*, size_t> slots_;
        size_t holes_ = 0;
    };

    Engine& engine_;
    Members<Animation> players_;
    Members<Animator> animators_;
};

}  // namespace platform
