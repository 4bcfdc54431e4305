// Registers the retained-UI components under the names scene files use.
#pragma once

#include "platform/core/Registry.h"

namespace platform {

void registerUiComponents(ComponentRegistry& registry = ComponentRegistry::instance());

}  // namespace platform
