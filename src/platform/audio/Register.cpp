/*
 * Adds the two audio component types to the given registry, each keyed by a string.
 */
#include "platform/audio/Register.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"

namespace platform {

void registerAudio(ComponentRegistry& registry) {
    registry.add<AudioSource>("AudioSource");
    registry.add<AudioListener>("AudioListener");
}

}  // namespace platform
