/*
 * Declares the call that adds the foundation components to a registry.
 */
#pragma once

#include "platform/core/Registry.h"

namespace game {

void registerFoundation(platform::ComponentRegistry& registry);

}  // namespace game
