#pragma once

#include "platform/core/Registry.h"

namespace game {

// The mission components; for now the practice range's entry and the
// statics other subsystems share (the HUD and the train damage come with
// their own work).
void registerMissions(platform::ComponentRegistry& registry);

}  // namespace game
