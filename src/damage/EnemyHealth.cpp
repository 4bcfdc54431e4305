/*
 * Draws a marker from the hit count of the linked receiver, not from the health numbers kept here.
 * Each GUI pass projects the creature's position to the screen, stores it, and builds both
 * rectangles from it, so the position must be updated before they are drawn.
 */
#include "damage/EnemyHealth.h"

#include <algorithm>

#include "damage/Hit_Body.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/gui/GuiFacade.h"
#include "platform/render/Camera.h"

namespace game {

namespace GUI = platform::GUI;

void EnemyHealth::describe(platform::Fields& f) {
    Component::describe(f);
    f.field("hitboddy", hitboddy)
        .field("maxHealth", maxHealth)
        .field("curHealth", curHealth)
        .field("clockBG", clockBG)
        .field("clockFG", clockFG)
        .field("screenPosition", screenPosition)
        .field("healthBarLength", healthBarLength);
}

void EnemyHealth::onStart() { healthBarLength = static_cast<float>(engine().screen().width / 6); }

void EnemyHealth::AddjustCurrentHealth(int adj) {
    // The upper bound is held at 0 or more because clamp needs its bounds in order. A maximum of 0
    // or less leaves health at 0, and raising it to 1 then avoids dividing by zero. With 100 of
    // 100, an adjustment of -30 and a screen 1200 wide, the length is 0.7 x 200 = 140.
    curHealth = std::clamp(curHealth + adj, 0, std::max(maxHealth, 0));
    if (maxHealth <= 0) maxHealth = 1;
    healthBarLength = static_cast<float>(curHealth) / static_cast<float>(maxHealth) *
                      static_cast<float>(engine().screen().width / 6);
}

platform::Rect EnemyHealth::fillRect() const { return {screenPosition.x + 10, screenPosition.y + 5, 40, 15}; }
platform::Rect EnemyHealth::frameRect() const { return {screenPosition.x, screenPosition.y, 100, 24}; }

void EnemyHealth::onGui() {
    int hits = hitboddy->i;
    if (hits == 2) return;
    GUI::setBackgroundColor(platform::Color::red());
    platform::Camera* camera = platform::Camera::main(engine());
    if (!camera) return;
    screenPosition = camera->worldToScreenPoint(transform().position());
    // Screen positions count from the bottom; the marker sits 70 pixels above.
    screenPosition.y = GUI::screenHeight() - (screenPosition.y + 70);
    if (hits != 1) return;
    GUI::DrawTexture(fillRect(), clockFG);
    GUI::DrawTexture(frameRect(), clockBG);
}

}  // namespace game
