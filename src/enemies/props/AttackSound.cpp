/*
 * Plays a sound behind a one-shot flag, which is cleared right after the call and set again
 * nowhere here.
 */
#include "enemies/props/AttackSound.h"

#include "platform/audio/PlayAudioClip.h"
#include "platform/core/Transform.h"

namespace game {

void AttackSound::describe(platform::Fields& f) {
    Component::describe(f);
    f.field("attackSound", attackSound).field("attackFlag", attackFlag);
}

void AttackSound::onFrame() {
    if (!attackFlag) return;
    PlayAudioClip(attackSound, transform().position(), 1.f);
    attackFlag = false;
}

void AttackSound::PlayAudioClip(const std::shared_ptr<platform::AudioClip>& clip, platform::Vec3 position,
                                float volume) {
    // The qualifier is needed: the bare name would find this method instead of the platform's
    // function.
    platform::PlayAudioClip(*this, clip, position, volume);
}

}  // namespace game
