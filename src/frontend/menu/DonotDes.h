// The front-end music: its object outlives scene loads. In the front-end
// scenes ("Menu", "SelectScene", "SelectGunNew") it plays at full volume;
// in any other scene it fades by 0.005 a frame, silent after 200 frames.
// A copy in a scene loaded again replaces the one that persisted.
#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace game {

class DonotDes : public platform::Component {
public:
    platform::Ref<platform::AudioSource> aud;

    static constexpr float kFadeStep = 0.005f;

    void describe(platform::Fields& f) override { f.field("aud", aud); }
    void onWake() override;
    void onFrame() override;
};

}  // namespace game
