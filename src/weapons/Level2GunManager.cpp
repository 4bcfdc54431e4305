/*
 * Draws a pistol icon and two rifle icons on every GUI pass, each rifle with its own price and
 * texture pair. Both rifles are measured against the same coin count, read afresh each time, so no
 * unlocked state is kept here.
 */
#include "weapons/Level2GunManager.h"

#include "missions/hud/GamePlay.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/gui/GuiFacade.h"
#include "platform/prefs/PrefStore.h"
#include "weapons/GunHanddle.h"

namespace game {

namespace GUI = platform::GUI;

void Level2GunManager::describe(platform::Fields& f) {
    Component::describe(f);
    f.field("coins", coins)
        .field("M9Pistol", M9Pistol)
        .field("HKMP5", HKMP5)
        .field("HKMP5GunLocked", HKMP5GunLocked)
        .field("MK11", MK11)
        .field("MK11GunLocked", MK11GunLocked)
        .field("mySkin", mySkin);
}

void Level2GunManager::onWake() { gunHanddle = getComponent<GunHanddle>(); }

void Level2GunManager::onGui() {
    GUI::setDepth(gun_icons::kDepth);
    const gun_icons::Edge edge = gun_icons::edgeFor(engine().prefs());
    // The second arguments run 0.25, 0.36, 0.47, an even 0.11 apart; another icon should keep that
    // step.
    gun_icons::drawPistol(*mySkin, 0.25f, M9Pistol, edge);
    gun_icons::drawRifle(*mySkin, 0.36f, coins->coinss, kHKMP5Price, HKMP5, HKMP5GunLocked, 0, edge);
    gun_icons::drawRifle(*mySkin, 0.47f, coins->coinss, kMK11Price, MK11, MK11GunLocked, 2, edge);
}

}  // namespace game
