// BumbPlayerAnim: on the throwing-arm rig, plays the throw clip for as long
// as a throw is running.
#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class AnimationClip;
class Transform;
}  // namespace platform

namespace game {

class BumbThrough;

class BumbPlayerAnim : public platform::Component {
public:
    std::shared_ptr<platform::AnimationClip> bumbThroughAnim;  // the throw
    platform::Ref<platform::Transform> model;                  // the arm whose clip player plays it
    platform::Ref<BumbThrough> bumbThrough;

    void describe(platform::Fields& f) override;
    void onStart() override;
    void onFrame() override;
};

}  // namespace game
