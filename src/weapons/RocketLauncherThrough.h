// RocketLauncherThrough: one launcher model the player can hold. It counts
// the rockets, launches one when the fire button asks (SwichGun::shoot),
// plays the launcher's clips and sounds, re-arms after a delay that depends
// on the model, shows the rockets left and draws the launcher crosshair.
#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class AnimationClip;
class Animation;
class AudioClip;
class GUISkin;
class Operations;
class SceneObject;
class Texture;
class Transform;
class UIText;
}  // namespace platform

namespace game {

class RocketLauncherThrough : public platform::Component {
public:
    platform::Ref<platform::UIText> ammoText;
    std::shared_ptr<platform::Texture> CrosshairImg;
    platform::Ref<platform::SceneObject> cannonball;  // rocket template

private:
    platform::Ref<platform::SceneObject> projectile;  // the rocket launched last

public:
    std::shared_ptr<platform::AudioClip> bumbThrougSound;
    bool through = true;
    platform::Ref<platform::SceneObject> rocketActive;      // the rocket seated in the tube
    platform::Ref<platform::SceneObject> rocketActiveCube;  // launch point; rockets fly along its forward axis
    bool rocketActiveFlag = true;                           // armed
    std::shared_ptr<platform::AnimationClip> reloadAnim;
    std::shared_ptr<platform::AnimationClip> takeIn;
    std::shared_ptr<platform::AnimationClip> takeOut;
    std::shared_ptr<platform::AnimationClip> idleAnim;
    std::shared_ptr<platform::AudioClip> reloadSound;
    bool takeInFlag = true;
    int RocketLancherCount = 3;  // rockets left

private:
    int total = 0;  // the count the level began with

public:
    float force = 0.f;
    std::shared_ptr<platform::GUISkin> mySkin;
    platform::Ref<platform::Transform> model;  // carries the clip player

    void describe(platform::Fields& f) override;
    static void operations(platform::Operations& ops);

    void onStart() override;
    void onFrame() override;
    void onGui() override;

    void setBool(float time);

    platform::SceneObject* lastProjectile() const { return projectile.get(); }
    int startingCount() const { return total; }
    // Seconds until a launch re-arms this model; negative: it never does.
    float rearmDelay() const;

private:
    void handleFireRequest();
    void launch();
    void seatRocket();
    void playClip(const std::shared_ptr<platform::AnimationClip>& clip);
    platform::Animation* clips() const;
    platform::Sequence rearmAfter(float time);
};

}  // namespace game
