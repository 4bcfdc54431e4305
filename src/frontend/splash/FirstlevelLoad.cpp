/*
 * Leaves for another scene from its wake hook and draws nothing itself.
 */
#include "frontend/splash/FirstlevelLoad.h"

#include "platform/core/Engine.h"

namespace game {

void FirstlevelLoad::onWake() { engine().loadScene(kTargetScene); }

}  // namespace game
