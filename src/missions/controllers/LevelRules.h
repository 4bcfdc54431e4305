// Small helpers the level controllers and their clear and game-over screens
// share: scene-name tests, the advert and banner requests, and handing the
// player's three controls back and forth around the level's panels.
#pragma once

#include <initializer_list>
#include <string_view>

#include "platform/core/Ref.h"

namespace platform {
class FirstPersonController;
}

namespace game {

class FPSInputControllerMobile;
class BumbThrough;

// True when `scene` is one of `names`.
bool sceneIsOneOf(std::string_view scene, std::initializer_list<std::string_view> names);

void showBanner();
void showPanelAdvert();

// The player's first-person controller, touch input and grenade thrower,
// all on or all off.
void setPlayerControls(const platform::Ref<platform::FirstPersonController>& fps,
                       const platform::Ref<FPSInputControllerMobile>& touch, const platform::Ref<BumbThrough>& grenades,
                       bool enabled);

}  // namespace game
