// Patrol: a soldier riding a gliding vehicle. When the vehicle arrives the
// soldier jumps down at its drop point, stops its ride clip and attacks; it
// is held at the drop point from then on while its attack runs there.
#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class AnimationClip;
class SceneObject;
class Transform;
}  // namespace platform

namespace game {

class LerpObject;
class MarineTroopHitDownToRun;

class Patrol : public platform::Component {
public:
    platform::Ref<LerpObject> reached;                    // the vehicle ridden
    platform::Ref<platform::SceneObject> destinationCube; // drop point
    platform::Ref<MarineTroopHitDownToRun> marineAttack;
    std::shared_ptr<platform::AnimationClip> moveAnim;    // run clip
    platform::Ref<platform::Transform> model;             // carries the clip player

    void describe(platform::Fields& f) override;
    void onStart() override;
    void onFrame() override;
};

}  // namespace game
