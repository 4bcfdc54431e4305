// Registers AudioSource and AudioListener under the names scene files use.
#pragma once

#include "platform/core/Registry.h"

namespace platform {

void registerAudio(ComponentRegistry& registry = ComponentRegistry::instance());

}  // namespace platform
