// Registers the physics components under the names scene files use.
#pragma once

#include "platform/core/Registry.h"

namespace platform {

void registerPhysics(ComponentRegistry& registry = ComponentRegistry::instance());

}  // namespace platform
