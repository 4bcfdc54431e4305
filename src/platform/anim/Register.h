// Registers Animation and Animator under the names scene files use.
#pragma once

#include "platform/core/Registry.h"

namespace platform {

void registerAnimation(ComponentRegistry& registry = ComponentRegistry::instance());

}  // namespace platform
