/*
 * Adds one set of systems to an engine and, separately, registers the component types of the
 * engine modules. Neither function calls the other, so a caller that needs both must call both.
 */
#include "platform/setup/StandardSystems.h"

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Register.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/Register.h"
#include "platform/gui/Gui.h"
#include "platform/input/Input.h"
#include "platform/input/PadInput.h"
#include "platform/kit/Register.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Register.h"
#include "platform/render/Register.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Register.h"
#include "platform/ui/UiSystem.h"

namespace platform {

void addStandardSystems(Engine& engine, StandardSystemsConfig config) {
    engine.addSystem<Input>();
    engine.addSystem<PadInput>();
    engine.addSystem<PhysicsWorld>(engine);
    engine.addSystem<AnimationSystem>(engine);
    // The audio back end is held by a unique_ptr and can only be moved, so config.audio is null
    // after this line; config.services is untouched and still used below.
    engine.addSystem<AudioSystem>(engine, std::move(config.audio));
    engine.addSystem<Renderer>(engine);
    engine.addSystem<Gui>(engine);
    engine.addSystem<UiSystem>(engine);
    engine.addSystem<Services>(engine, config.services);
}

void registerEngineComponents(ComponentRegistry& registry) {
    registerPhysics(registry);
    registerAnimation(registry);
    registerAudio(registry);
    registerUiComponents(registry);
    registerKitComponents(registry);
    registerRenderComponents(registry);
}

}  // namespace platform
