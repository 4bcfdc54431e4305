#pragma once

#include "platform/core/Registry.h"

namespace game {

// Registers the front end's components (menu, selection, splash, sharing)
// under their scene-file names.
void registerFrontend(platform::ComponentRegistry& registry);

}  // namespace game
