// RocketLancherBlast: on the rocket template. What the rocket touches decides
// by its tag what explodes, what is destroyed, whether a blast zone is left
// behind and whether the current train's damage rises.
#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class AudioClip;
class Operations;
class SceneObject;
}  // namespace platform

namespace game {

class RocketLancherBlast : public platform::Component {
public:
    // Damage a rocket adds to the train it strikes, in percent.
    static constexpr int kTrainDamage = 10;

    platform::Ref<platform::SceneObject> explosion;         // explosion effect template
    std::shared_ptr<platform::AudioClip> explosionSound;
    std::shared_ptr<platform::AudioClip> deathSound;        // a vehicle is hit
    platform::Ref<platform::SceneObject> afterDestroyeObj;  // blast-zone template

    void describe(platform::Fields& f) override;
    static void operations(platform::Operations& ops);
    void onTriggerEnter(platform::Collider& other) override;

    void boombDestroy();
    bool spent() const { return spent_; }

private:
    void explode(bool turned);
    void leaveBlastZone();
    void sound(const std::shared_ptr<platform::AudioClip>& clip);
    platform::Sequence removeNextFrame();

    // The rocket has burst and is on its way out: a second collider touched
    // in the same step must not burst it again.
    bool spent_ = false;
};

}  // namespace game
