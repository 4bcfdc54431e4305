#include "weapons/GunIconColumn.h"

#include "platform/core/Log.h"
#include "platform/gui/GuiFacade.h"

namespace game::gun_icons {

namespace GUI = platform::GUI;

platform::Rect iconRect(float y) { return GUI::FractionRect(0.01f, y, 0.11f, 0.1f); }

void drawPistol(const platform::GUISkin& skin, float y, const TexturePtr& pistol) {
    GUI::Button(iconRect(y), platform::GUIContent(pistol), skin.customStyle(1));
}

void drawRifle(const platform::GUISkin& skin, float y, int coins, int price, const TexturePtr& unlocked,
               const TexturePtr& locked, int unlockedStyle) {
    if (coins < price) {
        if (GUI::Button(iconRect(y), platform::GUIContent(locked), skin.customStyle(0)))
            platform::Log::info("Nothing");
    } else {
        GUI::Button(iconRect(y), platform::GUIContent(unlocked), skin.customStyle(unlockedStyle));
    }
}

}  // namespace game::gun_icons
