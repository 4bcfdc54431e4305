// The level's hit counters, its won/lost/paused flag and the player's health
// in mission levels. Every level scene that uses them holds one HitCounter,
// which resets them when it starts.
#pragma once

#include "platform/core/Component.h"

namespace game {

class HitCounter : public platform::Component {
public:
    static int deathHitCounter;
    static int specialForceHitCounter;
    static bool isClearOrOver;
    static float playerHealthMy;

    void onStart() override;
    static void resetStatics();
    static void describeStatics(platform::Fields& f);
};

}  // namespace game
