/*
 * Draws one texture at a place given in screen fractions, so it scales with the window.
 */
#include "frontend/splash/ShowLogo.h"

#include "platform/gui/GuiFacade.h"

namespace game {

void ShowLogo::onGui() {
    platform::GUI::DrawTexture(platform::GUI::FractionRect(0.02f, 0.55f, 0.35f, 0.25f), logoText);
}

}  // namespace game
