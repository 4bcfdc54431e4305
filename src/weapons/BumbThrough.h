// BumbThrough: the player's hand grenades. It counts them, shows the count,
// shows the grenade button only while neither the scope nor the launcher is
// up, and runs a throw: the held weapon goes down, the throwing arm plays,
// the grenade leaves 1.8 s after the press and the weapon comes back.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class AudioClip;
class GUISkin;
class Operations;
class SceneObject;
class UIText;
}  // namespace platform

namespace game {

class BumbThrough : public platform::Component {
public:
    // Seconds from the press to the grenade's release.
    static constexpr float kThrowDelay = 1.8f;
    // Push given to a released grenade along the thrower's forward axis.
    static constexpr float kThrowForce = 1100.f;

    platform::Ref<platform::SceneObject> grenadeBtn;
    platform::Ref<platform::UIText> grenadeText;
    platform::Ref<platform::SceneObject> cannonball;  // grenade template

private:
    platform::Ref<platform::SceneObject> projectile;  // the grenade thrown last

public:
    std::shared_ptr<platform::AudioClip> bumbThrougSound;
    int bumbCount = 4;  // grenades left

private:
    int total = 0;  // the count the level began with

public:
    bool through = true;
    std::shared_ptr<platform::GUISkin> mySkin;
    std::vector<platform::Ref<platform::SceneObject>> players;  // weapon rigs hidden during a throw
    platform::Ref<platform::SceneObject> playerGrenade;         // throwing-arm rig
    bool bumbAnim = false;                                      // a throw is running

    void describe(platform::Fields& f) override;
    static void operations(platform::Operations& ops);

    void onStart() override;
    void onFrame() override;

    void bumb();
    void waiteMe();

    platform::SceneObject* lastProjectile() const { return projectile.get(); }
    int startingCount() const { return total; }

private:
    platform::Sequence throwSequence();
};

}  // namespace game
