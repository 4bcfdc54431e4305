// SwichGun: the rifle/launcher toggle of the player rig. It hides one rig
// and shows the other, swaps the on-screen buttons of the two modes, and owns
// the launcher-up flag and the launcher fire request.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Operations;
class SceneObject;
}  // namespace platform

namespace game {

class Gun;

class SwichGun : public platform::Component {
public:
    // The rocket launcher is up (the grenade button hides while it is).
    static bool isLancherActive;

    platform::Ref<platform::SceneObject> GunShootButton;    // rifle fire button
    platform::Ref<platform::SceneObject> rocketLancherBtn;  // launcher fire button
    platform::Ref<platform::SceneObject> swictchGunBtn;     // next-rifle button
    platform::Ref<platform::SceneObject> gunZoomBtn;        // scope button
    platform::Ref<platform::SceneObject> lancherSwitchBtn;  // next-launcher button
    std::vector<platform::Ref<platform::SceneObject>> players;  // the rifle rigs
    platform::Ref<platform::SceneObject> rocketLancher;     // the launcher rig
    platform::Ref<Gun> gunScript;
    bool gunFlag = true;  // the rifle is up
    static bool gunCheck;

private:
    platform::Ref<platform::SceneObject> player;  // the rifle rig put away while the launcher is up

public:
    // A launcher fire request, raised by the fire button and cleared by the launcher.
    static bool shoot;

    static void resetStatics() {
        isLancherActive = false;
        gunCheck = true;
        shoot = false;
    }

    void describe(platform::Fields& f) override;
    static void operations(platform::Operations& ops);

    void ToggelLancher();
    void ShootLancher();
    void ToggleSwitchLanchers();

    platform::SceneObject* hiddenRifle() const { return player.get(); }

private:
    void raiseLauncher();
    void raiseRifle();
    static void describeStatics(platform::Fields& f) {
        f.field("isLancherActive", isLancherActive).field("gunCheck", gunCheck).field("shoot", shoot);
    }
};

}  // namespace game
