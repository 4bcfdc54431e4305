/*
 * Enrols a listener with its own engine's AudioSystem while it is enabled and withdraws it when it
 * is disabled. The static volume calls have no component to start from, so they reach the system
 * through AudioSystem::current().
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"

namespace platform {

void AudioListener::onEnable() {
    if (auto* system = engine().findSystem<AudioSystem>()) system->addListener(*this);
}

void AudioListener::onDisable() {
    if (auto* system = engine().findSystem<AudioSystem>()) system->removeListener(*this);
}

float AudioListener::volume() {
    AudioSystem* system = AudioSystem::current();
    return system ? system->listenerVolume() : 1.f;
}

void AudioListener::setVolume(float v) {
    AudioSystem* system = AudioSystem::current();
    if (!system) throw MissingReference("the running engine has no AudioSystem to take the master volume");
    system->setListenerVolume(v);
}

}  // namespace platform
