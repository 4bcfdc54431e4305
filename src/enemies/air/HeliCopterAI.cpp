#include "enemies/air/HeliCopterAI.h"

#include "missions/hud/GamePlay.h"

namespace game {

void HeliCopterAI::onFrame() {
    // A paused level (the HUD's pause dialog, a panel that stops game time)
    // takes no health: the player came back to a dead soldier.
    if (GamePlay::isPause || engine().time().timeScale() <= 0.f) return;
    GamePlay::playerHealth -= kDrainPerFrame;
}

}  // namespace game
