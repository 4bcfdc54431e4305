#pragma once

#include "platform/core/Registry.h"

namespace game {

// Registers the enemy soldiers' behaviours.
void registerEnemies(platform::ComponentRegistry& registry);

}  // namespace game
