#pragma once

#include "platform/core/Registry.h"

namespace game {

// The mission components: level controllers and timer, clear and game-over
// screens, story dialogue, the sensitivity panel, the practice range's entry
// and the statics other subsystems share.
void registerMissions(platform::ComponentRegistry& registry);

}  // namespace game
