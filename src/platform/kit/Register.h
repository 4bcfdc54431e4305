// Registers the first-person kit's components under the names scene files use.
#pragma once

#include "platform/core/Registry.h"

namespace platform {

void registerKitComponents(ComponentRegistry& registry = ComponentRegistry::instance());

}  // namespace platform
