/*
 * Places and draws weapon icons in the GUI pass: iconRect turns a height fraction and an edge into
 * a rect, and both draw functions hand that rect to GUI::Button with a custom style.
 */
#include "weapons/GunIconColumn.h"

#include "platform/core/Log.h"
#include "platform/gui/GuiFacade.h"
#include "weapons/PlayerSettings.h"

namespace game::gun_icons {

namespace GUI = platform::GUI;

Edge edgeFor(const platform::PrefStore& prefs) { return prefs::touchLayout(prefs).mirrored ? Edge::Right : Edge::Left; }

platform::Rect iconRect(float y, Edge edge) {
    platform::Rect r = GUI::FractionRect(0.01f, y, 0.11f, 0.1f);
    // Mirrors the rect, keeping the same gap to the other edge: x 10 with width 110 on a 1000 wide
    // screen becomes 880.
    if (edge == Edge::Right) r.x = GUI::screenWidth() - r.x - r.width;
    return r;
}

void drawPistol(const platform::GUISkin& skin, float y, const TexturePtr& pistol, Edge edge) {
    GUI::Button(iconRect(y, edge), platform::GUIContent(pistol), skin.customStyle(1));
}

void drawRifle(const platform::GUISkin& skin, float y, int coins, int price, const TexturePtr& unlocked,
               const TexturePtr& locked, int unlockedStyle, Edge edge) {
    if (coins < price) {
        if (GUI::Button(iconRect(y, edge), platform::GUIContent(locked), skin.customStyle(0)))
            platform::Log::info("Nothing");
    } else {
        GUI::Button(iconRect(y, edge), platform::GUIContent(unlocked), skin.customStyle(unlockedStyle));
    }
}

}  // namespace game::gun_icons
