/*
 * Free functions that keep no state: one compares names, the others pass a request on to the
 * advert service or to the components they are given.
 */
#include "missions/controllers/LevelRules.h"

#include "platform/kit/FirstPersonController.h"
#include "platform/services/Services.h"
#include "weapons/BumbThrough.h"
#include "weapons/FPSInputControllerMobile.h"

namespace game {

// Compares whole names, case included, so "Mission1Level1" does not match "Mission1Level10". An
// empty list gives false.
bool sceneIsOneOf(std::string_view scene, std::initializer_list<std::string_view> names) {
    for (std::string_view n : names)
        if (scene == n) return true;
    return false;
}

void showBanner() { platform::Services::current().ads().showBanner(); }

void showPanelAdvert() { platform::Services::current().ads().ShowPanelAdvert(); }

// One flag drives all three, so a panel does not leave the grenades live while movement is off.
void setPlayerControls(const platform::Ref<platform::FirstPersonController>& fps,
                       const platform::Ref<FPSInputControllerMobile>& touch, const platform::Ref<BumbThrough>& grenades,
                       bool enabled) {
    fps->setEnabled(enabled);
    touch->setEnabled(enabled);
    grenades->setEnabled(enabled);
}

}  // namespace game
