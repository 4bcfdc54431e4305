/*
 * Each call on a train cancels the rifle's kick in the aim, then either taps the scope or tries a
 * shot, never both. The scope comes first, so a shot waits for a later call once a zoom tap has
 * landed.
 */
#include "app/bot/TrainGunnerPolicy.h"

#include "platform/core/Engine.h"
#include "platform/kit/FirstPersonController.h"
#include "weapons/FPSInputControllerMobile.h"
#include "weapons/Gun.h"
#include "weapons/SwichGun.h"

namespace app::bot {

using namespace platform;

bool TrainGunnerPolicy::act(BotContext& c) {
    if (!c.target || c.target->kind != "Rail" || game::SwichGun::isLancherActive) return false;
    game::Gun* gun = c.rig.rifle();
    if (!gun) return false;
    ++framesSinceZoomTap_;
    c.rig.motor->holdBreath(0);
    c.turnToward(c.target->aimPoint, -c.rig.motor->stunKick());
    bool wantZoom = c.distanceTo(c.target->aimPoint) > kZoomDistance;
    // More than 20 calls must pass between taps; the counter starts at 1000, so the first tap need
    // not wait.
    if (wantZoom != gun->Zooming && framesSinceZoomTap_ > 20 &&
        c.hands.tapZone(c.rig.touch->touchZoom, Finger::Zoom)) {
        framesSinceZoomTap_ = 0;
        return true;
    }
    double now = c.engine.time().time();
    bool ready = gun->state() == game::Gun::kReady && gun->AmmoIn > 0 && now > gun->lastShotTime() + gun->FireRate;
    if (ready && c.crosshairOn(*c.target)) c.hands.tapZone(c.rig.touch->touchShoot, Finger::Fire);
    return true;
}

}  // namespace app::bot
