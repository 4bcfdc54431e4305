// AttackSound: plays its sound once, on the first frame it runs, and never
// again (not even after being disabled and enabled).
#pragma once

#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace game {

class AttackSound : public platform::Component {
public:
    // ---- authored
    std::shared_ptr<platform::AudioClip> attackSound;
    bool attackFlag = true;  // the sound has not been played yet

    void describe(platform::Fields& f) override;
    void onFrame() override;
    void PlayAudioClip(const std::shared_ptr<platform::AudioClip>& clip, platform::Vec3 position, float volume);
};

}  // namespace game
