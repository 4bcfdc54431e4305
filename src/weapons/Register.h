#pragma once

#include "platform/core/Registry.h"

namespace game {

// Registers the player's weapon components under their scene-file names.
void registerWeapons(platform::ComponentRegistry& registry);

}  // namespace game
