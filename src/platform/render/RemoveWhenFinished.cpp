/*
 * Every frame a depth-first walk of the object's tree looks for a live effect or a playing
 * one-shot sound, and stops at the first it finds. When there is none, the object is destroyed.
 */
#include "platform/render/RemoveWhenFinished.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/render/ParticleEffect.h"

namespace platform {
namespace {

bool treeFinished(Transform& node) {
    for (const auto& c : node.object().components()) {
        // Disabled components never hold the object back, even an effect that is still emitting.
        if (!c->isActiveAndEnabled()) continue;
        if (auto* effect = dynamic_cast<ParticleEffect*>(c.get()); effect && effect->isAlive()) return false;
        if (auto* sound = dynamic_cast<AudioSource*>(c.get()); sound && sound->isPlaying() && !sound->loop)
            return false;
    }
    for (Transform* child : node.children())
        if (!treeFinished(*child)) return false;
    return true;
}

}  // namespace

bool RemoveWhenFinished::finished(SceneObject& object) { return treeFinished(object.transform()); }

void RemoveWhenFinished::onFrame() {
    if (!object().isPendingDestroy() && finished(object())) engine().destroy(&object());
}

}  // namespace platform
