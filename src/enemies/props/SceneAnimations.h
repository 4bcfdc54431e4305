// Small looks of a scene: TransformScaleZero keeps its object shrunk to
// nothing; ActiveAnim keeps asking a model to play one clip, once through;
// ChangeSpotLightColor sweeps its light between two colours and back.
#pragma once

#include <memory>

#include "platform/anim/AnimationClip.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace game {

class TransformScaleZero : public platform::Component {
public:
    void onFrame() override;
};

class ActiveAnim : public platform::Component {
public:
    // ---- authored
    std::shared_ptr<platform::AnimationClip> activeAnim;  // addressed by its name
    platform::Ref<platform::Transform> model;             // carries the clip player

    void describe(platform::Fields& f) override;
    void onStart() override;
    void onFrame() override;
};

class ChangeSpotLightColor : public platform::Component {
public:
    // ---- authored
    float duration = 1;  // seconds for one sweep
    platform::Color color0{1, 0, 0, 1};
    platform::Color color1{0, 0, 1, 1};

    void describe(platform::Fields& f) override;
    void onFrame() override;
};

}  // namespace game
