#include "platform/setup/StandardSystems.h"

#include "platform/anim/AnimationSystem.h"
#include "platform/audio/AudioSystem.h"
#include "platform/gui/Gui.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UiSystem.h"

namespace platform {

void addStandardSystems(Engine& engine, StandardSystemsConfig config) {
    engine.addSystem<Input>();
    engine.addSystem<PhysicsWorld>(engine);
    engine.addSystem<AnimationSystem>(engine);
    engine.addSystem<AudioSystem>(engine, std::move(config.audio));
    engine.addSystem<Renderer>(engine);
    engine.addSystem<Gui>(engine);
    engine.addSystem<UiSystem>(engine);
    engine.addSystem<Services>(engine, config.services);
}

}  // namespace platform
