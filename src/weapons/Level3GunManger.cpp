/*
 * Draws a pistol icon and one rifle icon on every GUI pass, handing over the level's current coin
 * count with the rifle's price. Nothing is remembered between passes.
 */
#include "weapons/Level3GunManger.h"

#include "missions/hud/GamePlay.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/gui/GuiFacade.h"
#include "platform/prefs/PrefStore.h"
#include "weapons/GunHanddle.h"

namespace game {

namespace GUI = platform::GUI;

void Level3GunManger::describe(platform::Fields& f) {
    Component::describe(f);
    f.field("coins", coins)
        .field("M9Pistol", M9Pistol)
        .field("AK47Gun", AK47Gun)
        .field("AK47GunLocked", AK47GunLocked)
        .field("mySkin", mySkin);
}

void Level3GunManger::onWake() { gunHanddle = getComponent<GunHanddle>(); }

void Level3GunManger::onGui() {
    GUI::setDepth(gun_icons::kDepth);
    const gun_icons::Edge edge = gun_icons::edgeFor(engine().prefs());
    // The skin and the coin source are dereferenced untested, here and in the next call, so both
    // must be assigned before the first pass.
    gun_icons::drawPistol(*mySkin, 0.28f, M9Pistol, edge);
    gun_icons::drawRifle(*mySkin, 0.4f, coins->coinss, kAK47Price, AK47Gun, AK47GunLocked, 0, edge);
}

}  // namespace game
