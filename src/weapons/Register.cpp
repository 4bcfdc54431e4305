#include "weapons/Register.h"

#include "weapons/BombBlast.h"
#include "weapons/BumbPlayerAnim.h"
#include "weapons/BumbThrough.h"
#include "weapons/FPSInputControllerMobile.h"
#include "weapons/GrenadeActiveFalse.h"
#include "weapons/Gun.h"
#include "weapons/GunHanddle.h"
#include "weapons/SwichGun.h"

namespace game {

void registerWeapons(platform::ComponentRegistry& r) {
    r.add<Gun>("Gun");
    r.add<GunHanddle>("GunHanddle");
    r.add<FPSInputControllerMobile>("FPSInputControllerMobile");
    r.add<BumbThrough>("BumbThrough");
    r.add<BumbPlayerAnim>("BumbPlayerAnim");
    r.add<GrenadeActiveFalse>("GrenadeActiveFalse");
    r.add<BombBlast>("BombBlast");
    // The launcher flags are read by the grenade button before weapon
    // switching itself is part of the game.
    r.addStaticReset("SwichGun", [] { SwichGun::resetStatics(); });
}

}  // namespace game
