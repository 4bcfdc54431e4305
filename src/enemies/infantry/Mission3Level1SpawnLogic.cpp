/*
 * Stores the number of direct children in the static childCount on waking and logs it.
 */
#include "enemies/infantry/Mission3Level1SpawnLogic.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace game {

void Mission3Level1SpawnLogic::onWake() {
    // Assigned, not added: with several groups, the last to wake sets the count.
    childCount = static_cast<int>(transform().children().size());
    platform::Log::info("Children " + std::to_string(childCount));
}

}  // namespace game
