#include "platform/audio/PlayAudioClip.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/render/RemoveWhenFinished.h"

namespace platform {

SceneObject& PlayAudioClip(Component& caller, const std::shared_ptr<AudioClip>& clip, Vec3 position, float volume) {
    SceneObject& holder = caller.engine().createObject("One shot audio");
    holder.transform().setPosition(position);
    auto* source = holder.addComponent<AudioSource>();
    source->clip = clip;
    source->setVolume(volume);
    source->minDistance = 20;
    // Outside a scene build the source is enabled already (it found no clip
    // then); inside one, playing on enable starts it once the build ends.
    if (source->isActiveAndEnabled()) source->Play();
    // The holder goes once the clip has played out (the sound itself is
    // not cut short).
    holder.addComponent<RemoveWhenFinished>();
    if (auto* own = caller.getComponent<AudioSource>()) own->PlayOneShot(clip, 2.f);
    return holder;
}

}  // namespace platform
