// The loading screen's timer: every frame starts a sequence that waits
// 4 seconds of game time and then loads scene index 1 (the main menu). The
// first of them leaves the scene, about 4 seconds after the first frame;
// the load ends the others. While the time scale is 0 it waits.
#pragma once

#include "platform/core/Component.h"

namespace game {

class LodingImgWaite : public platform::Component {
public:
    static constexpr float kWaitSeconds = 4.f;
    static constexpr int kTargetScene = 1;

    void onFrame() override;

private:
    platform::Sequence loadScene();
};

}  // namespace game
