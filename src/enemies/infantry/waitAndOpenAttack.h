// waitAndOpenAttack: holds a placed soldier back until the level's
// instructions are dismissed, then releases its attack 2 seconds later (and
// keeps it released).
#pragma once

#include "enemies/MarineTroopHitDownToRun.h"

namespace platform {
class Operations;
}

namespace game {

class waitAndOpenAttack : public platform::Component {
public:
    static constexpr float kReleaseDelay = 2.f;

    // ---- authored
    platform::Ref<MarineTroopHitDownToRun> marine;

    void describe(platform::Fields& f) override;
    static void operations(platform::Operations& ops);
    void onFrame() override;

    void CallIt();
};

}  // namespace game
