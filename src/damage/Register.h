#pragma once

#include "platform/core/Registry.h"

namespace game {

// Registers the hit receivers, soldier damage and score display.
void registerDamage(platform::ComponentRegistry& registry);

}  // namespace game
