// BombBlast: on the grenade template. When the grenade lands on the road it
// stops dead, explodes, turns into a blast sphere for one second and wrecks
// the jeeps inside it. Soldiers caught in the sphere handle their own death.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class AudioClip;
class Operations;
class SceneObject;
class SphereCollider;
class Transform;
}  // namespace platform

namespace game {

class BombBlast : public platform::Component {
public:
    // Seconds the blast sphere lasts before the grenade is removed.
    static constexpr float kBlastTime = 1.f;
    // Delay before a jeep caught in the blast gives way to its wreck.
    static constexpr float kJeepDestroyDelay = 0.1f;

    platform::Ref<platform::SceneObject> explosion;
    platform::Ref<platform::SceneObject> explosion2;
    std::shared_ptr<platform::AudioClip> explosionSound;
    platform::Ref<platform::Transform> jeepClone;  // the wreck template

    void describe(platform::Fields& f) override;
    static void operations(platform::Operations& ops);
    void onCollisionEnter(const platform::Collision& collision) override;
    void onTriggerEnter(platform::Collider& other) override;

    void boombDestroy();
    bool exploded() const { return exploded_; }

private:
    platform::SphereCollider* blastSphere() const;
    void explode();
    platform::Sequence removeAfterBlast();

    bool exploded_ = false;
    std::vector<platform::Ref<platform::SceneObject>> wrecked_;  // jeeps this blast already replaced
};

}  // namespace game
