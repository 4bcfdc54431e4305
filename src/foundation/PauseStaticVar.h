// Holder of the mission levels' pause flag.
#pragma once

#include "platform/core/Component.h"

namespace game {

class PauseStaticVar : public platform::Component {
public:
    // Raised while a mission level is paused or its sensitivity panel is open.
    static bool isPaused;
    static void resetStatics() { isPaused = false; }
    static void describeStatics(platform::Fields& f) { f.field("isPaused", isPaused); }
};

}  // namespace game
