/*
 * Draws a pistol icon and one rifle icon on every GUI pass. The coin count, the price and both
 * rifle textures are handed over afresh each time, so no unlocked state is kept here.
 */
#include "weapons/Level1GunManager.h"

#include "missions/hud/GamePlay.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/gui/GuiFacade.h"
#include "platform/prefs/PrefStore.h"
#include "weapons/GunHanddle.h"

namespace game {

namespace GUI = platform::GUI;

void Level1GunManager::describe(platform::Fields& f) {
    Component::describe(f);
    f.field("coins", coins)
        .field("M9Pistol", M9Pistol)
        .field("M24Gun", M24Gun)
        .field("M24GunLocked", M24GunLocked)
        .field("mySkin", mySkin);
}

void Level1GunManager::onWake() { gunHanddle = getComponent<GunHanddle>(); }

void Level1GunManager::onGui() {
    GUI::setDepth(gun_icons::kDepth);
    const gun_icons::Edge edge = gun_icons::edgeFor(engine().prefs());
    // The skin and, below, the coin source are dereferenced untested, so both must be assigned
    // before the first pass.
    gun_icons::drawPistol(*mySkin, 0.28f, M9Pistol, edge);
    gun_icons::drawRifle(*mySkin, 0.4f, coins->coinss, kM24Price, M24Gun, M24GunLocked, 0, edge);
}

}  // namespace game
