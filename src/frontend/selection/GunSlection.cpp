/*
 * A button's name arrives as text through the bound operation and becomes one show call that sets
 * all three panels together, so switching tabs hides the previous one.
 */
#include "frontend/selection/GunSlection.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

namespace game {

void GunSlection::operations(platform::Operations& ops) { ops.add("PanelButtons", &GunSlection::PanelButtons); }

void GunSlection::show(bool gun, bool lancher, bool coinsPanel) {
    panelGun->setActive(gun);
    panelLancher->setActive(lancher);
    panelCoins->setActive(coinsPanel);
}

void GunSlection::PanelButtons(std::string name) {
    // Names match exactly, case included; an unknown one leaves the panels as they were.
    if (name == "Gun")
        show(true, false, false);
    else if (name == "Lancher")
        show(false, true, false);
    else if (name == "Coins")
        show(false, false, true);
    else if (name == "Back")
        engine().loadScene("Menu");
}

}  // namespace game
