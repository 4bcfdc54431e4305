// Registers the render components under the names scene files use: Camera,
// MeshRenderer, RenderLayer, Light, RenderSettings, ParticleEffect.
#pragma once

#include "platform/core/Registry.h"

namespace platform {

void registerRenderComponents(ComponentRegistry& registry = ComponentRegistry::instance());

}  // namespace platform
