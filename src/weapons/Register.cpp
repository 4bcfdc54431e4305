/*
 * Ties the weapon component classes to the text names that scene files use for them, with one add
 * call per class on the registry passed in. The full headers are included because each call names
 * its class as a template argument, and a forward declaration may not be enough for that. The
 * function only fills the registry and keeps no state of its own.
 */
#include "weapons/Register.h"

#include "weapons/BombBlast.h"
#include "weapons/BumbPlayerAnim.h"
#include "weapons/BumbThrough.h"
#include "weapons/CemaraRotation.h"
#include "weapons/ControlsHint.h"
#include "weapons/CursorLockHide.h"
#include "weapons/PlayerSettings.h"
#include "weapons/HitMarker.h"
#include "weapons/FPSInputControllerMobile.h"
#include "weapons/GrenadeActiveFalse.h"
#include "weapons/Gun.h"
#include "weapons/GunHanddle.h"
#include "weapons/AfterRocketBlast.h"
#include "weapons/LancherSwitchHandler.h"
#include "weapons/Level1GunManager.h"
#include "weapons/Level2GunManager.h"
#include "weapons/Level3GunManger.h"
#include "weapons/MuzzelFlashPlayer.h"
#include "weapons/RocketLancherBlast.h"
#include "weapons/RocketLauncherThrough.h"
#include "weapons/StopCamAnimation.h"
#include "weapons/SwichGun.h"
#include "weapons/SwitchGunNewMy.h"

namespace game {

void registerWeapons(platform::ComponentRegistry& r) {
    // The string is the name a scene file carries, so it follows the class spelling letter for
    // letter, odd ones such as "GunHanddle" and "Level3GunManger" included. A class can be renamed
    // in C++ while its string stays, but changing the string cuts off scenes that use it.
    r.add<Gun>("Gun");
    r.add<GunHanddle>("GunHanddle");
    r.add<FPSInputControllerMobile>("FPSInputControllerMobile");
    r.add<BumbThrough>("BumbThrough");
    r.add<BumbPlayerAnim>("BumbPlayerAnim");
    r.add<GrenadeActiveFalse>("GrenadeActiveFalse");
    r.add<BombBlast>("BombBlast");
    r.add<SwichGun>("SwichGun");
    r.add<SwitchGunNewMy>("SwitchGunNewMy");
    r.add<LancherSwitchHandler>("LancherSwitchHandler");
    r.add<RocketLauncherThrough>("RocketLauncherThrough");
    r.add<RocketLancherBlast>("RocketLancherBlast");
    r.add<AfterRocketBlast>("AfterRocketBlast");
    r.add<Level1GunManager>("Level1GunManager");
    r.add<Level2GunManager>("Level2GunManager");
    r.add<Level3GunManger>("Level3GunManger");
    r.add<CemaraRotation>("CemaraRotation");
    r.add<StopCamAnimation>("StopCamAnimation");
    r.add<MuzzelFlashPlayer>("MuzzelFlashPlayer");
    r.add<CursorLockHide>("CursorLockHide");
    r.add<PlayerSettings>("PlayerSettings");
    r.add<ControlsHint>("ControlsHint");
    r.add<HitMarker>("HitMarker");
}

}  // namespace game
