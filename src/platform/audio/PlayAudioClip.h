// The positional sound routine that many game components share: a new object
// named "One shot audio" at `position` gets an audio source with `clip`,
// `volume` and a minimum distance of 20 and plays it, and the object removes
// itself once the clip has played out; then the clip plays once more on the caller's own audio source
// at volume scale 2. A caller without an audio source skips that second play.
#pragma once

#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/core/Math.h"

namespace platform {

class Component;
class SceneObject;

// Returns the object it created.
SceneObject& PlayAudioClip(Component& caller, const std::shared_ptr<AudioClip>& clip, Vec3 position, float volume);

}  // namespace platform
