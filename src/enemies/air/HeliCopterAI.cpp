/*
 * Takes a fixed amount off the shared GamePlay::playerHealth each frame, so 60 frames cost 60
 * health.
 */
#include "enemies/air/HeliCopterAI.h"

#include "missions/hud/GamePlay.h"

namespace game {

void HeliCopterAI::onFrame() { GamePlay::playerHealth -= kDrainPerFrame; }

}  // namespace game
