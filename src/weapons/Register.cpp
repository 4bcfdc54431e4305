#include "weapons/Register.h"

#include "weapons/BombBlast.h"
#include "weapons/BumbPlayerAnim.h"
#include "weapons/BumbThrough.h"
#include "weapons/FPSInputControllerMobile.h"
#include "weapons/GrenadeActiveFalse.h"
#include "weapons/Gun.h"
#include "weapons/GunHanddle.h"
#include "weapons/AfterRocketBlast.h"
#include "weapons/LancherSwitchHandler.h"
#include "weapons/RocketLancherBlast.h"
#include "weapons/RocketLauncherThrough.h"
#include "weapons/SwichGun.h"
#include "weapons/SwitchGunNewMy.h"

namespace game {

void registerWeapons(platform::ComponentRegistry& r) {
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
}

}  // namespace game
