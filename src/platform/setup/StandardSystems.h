// The engine's standard systems: input, physics, animation, sound, the 3-D
// renderer (null until a window attaches a back end), both GUIs and the
// platform services. The game adds these plus its content; tests add the
// same set through their shared fixture. Where each runs in the frame is
// its phase, not the order they are added in.
#pragma once

#include <memory>

#include "platform/audio/AudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/services/Services.h"

namespace platform {

struct StandardSystemsConfig {
    // Sound output; null records what would be played (headless runs).
    std::unique_ptr<AudioBackend> audio;
    ServiceSettings services;
};

void addStandardSystems(Engine& engine, StandardSystemsConfig config = {});

// Registers the component types of every engine module (idempotent).
void registerEngineComponents(ComponentRegistry& registry = ComponentRegistry::instance());

}  // namespace platform
