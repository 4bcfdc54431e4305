// The rifle/launcher toggle of the player rig. Only its two shared flags
// live here for now; the switching itself (hiding one rig, showing the
// other, swapping the buttons) comes with weapon switching.
#pragma once

#include "platform/core/Component.h"

namespace game {

class SwichGun : public platform::Component {
public:
    // The rocket launcher is up (the grenade button hides while it is).
    static bool isLancherActive;
    // A launcher fire request, raised by the fire button and cleared by the launcher.
    static bool shoot;

    static void resetStatics() {
        isLancherActive = false;
        shoot = false;
    }
    static void describeStatics(platform::Fields& f) {
        f.field("isLancherActive", isLancherActive).field("shoot", shoot);
    }
};

}  // namespace game
