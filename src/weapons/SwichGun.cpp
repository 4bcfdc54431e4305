/*
 * Switches the player between rifle and launcher by activating one set of objects and deactivating
 * the other. gunFlag picks the direction of the next toggle, and player remembers which rifle rig
 * to bring back. The static flags carry the result to other components, which read them without
 * holding a reference to this one.
 */
#include "weapons/SwichGun.h"

#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "weapons/Gun.h"

namespace game {

using namespace platform;

bool SwichGun::isLancherActive = false;
bool SwichGun::gunCheck = true;
bool SwichGun::shoot = false;

namespace {
void show(const Ref<SceneObject>& object, bool on) {
    if (object) object->setActive(on);
}
}  // namespace

void SwichGun::describe(Fields& f) {
    f.field("GunShootButton", GunShootButton)
        .field("rocketLancherBtn", rocketLancherBtn)
        .field("swictchGunBtn", swictchGunBtn)
        .field("gunZoomBtn", gunZoomBtn)
        .field("lancherSwitchBtn", lancherSwitchBtn)
        .field("players", players)
        .field("rocketLancher", rocketLancher)
        .field("gunScript", gunScript)
        .field("gunFlag", gunFlag);
}

void SwichGun::operations(Operations& ops) {
    ops.add("ToggelLancher", &SwichGun::ToggelLancher);
    ops.add("ShootLancher", &SwichGun::ShootLancher);
    ops.add("ToggleSwitchLanchers", &SwichGun::ToggleSwitchLanchers);
}

void SwichGun::ToggelLancher() {
    if (gunFlag)
        raiseLauncher();
    else
        raiseRifle();
}

void SwichGun::raiseLauncher() {
    // gunFlag is already false here, so the next toggle goes to raiseRifle although
    // isLancherActive was never set.
    gunFlag = false;
    // A level without rifle rigs has nothing to put away and nothing to bring up.
    if (players.empty()) return;
    for (auto& rig : players) {
        // If several rigs are active, all are hidden and the last is remembered; if none is,
        // player keeps its earlier value.
        if (rig && rig->activeSelf()) {
            rig->setActive(false);
            player = rig;
        }
    }
    show(rocketLancher, true);
    show(rocketLancherBtn, true);
    show(lancherSwitchBtn, true);
    show(GunShootButton, false);
    show(swictchGunBtn, false);
    show(gunZoomBtn, false);
    isLancherActive = true;
}

void SwichGun::raiseRifle() {
    gunFlag = true;
    show(player, true);
    show(GunShootButton, true);
    show(swictchGunBtn, true);
    show(gunZoomBtn, true);
    show(rocketLancher, false);
    show(rocketLancherBtn, false);
    show(lancherSwitchBtn, false);
    isLancherActive = false;
}

// This is a flag, not a queue: two presses before the launcher's next frame make one request.
void SwichGun::ShootLancher() { shoot = true; }

// Bound to no button; kept so scenes that name it still load.
void SwichGun::ToggleSwitchLanchers() {}

}  // namespace game
