/*
 * Passes a press of the next-rifle button to one of four step methods on the gun handle, chosen by
 * the stored pack number.
 */
#include "weapons/SwitchGunNewMy.h"

#include "foundation/PrefKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/prefs/PrefStore.h"
#include "weapons/GunHanddle.h"

namespace game {

using namespace platform;

void SwitchGunNewMy::describe(Fields& f) { f.field("gunHandle", gunHandle); }

void SwitchGunNewMy::operations(Operations& ops) { ops.add("SwitchGunFtn", &SwitchGunNewMy::SwitchGunFtn); }

void SwitchGunNewMy::SwitchGunFtn() {
    // The number is read again at each press, so a changed pack applies from the next press on.
    switch (engine().prefs().getInt(keys::Player1)) {
        case 1: gunHandle->SwitchGun1(); break;
        case 2: gunHandle->SwitchGun2(); break;
        case 3: gunHandle->SwitchGun3(); break;
        case 4: gunHandle->SwitchGun4(); break;
        default: break;  // no pack armed: nothing to step through
    }
}

}  // namespace game
