// AnimationSystem: moves every enabled clip player and animator on by the
// frame's scaled time, after the frame's game logic (in the render step), so
// game code reads clip times as of the end of the previous frame.
// Add it once per engine: engine.addSystem<AnimationSystem>().
#pragma once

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
    Engine& engine_;
    std::vector<Ref<Animation>> players_;
    std::vector<Ref<Animator>> animators_;
};

}  // namespace platform
