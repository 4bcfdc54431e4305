// TrainHealth: the damage of the current enemy train. Only its shared static
// field is here so far; the train damage text comes with the rail work.
#pragma once

#include "platform/core/Component.h"

namespace game {

class TrainHealth : public platform::Component {
public:
    // Damage of the current enemy train in percent; it burns at 100 or more.
    static inline int trainHealthVar = 0;

    static void resetStatics() { trainHealthVar = 0; }
    static void describeStatics(platform::Fields& f) { f.field("trainHealthVar", trainHealthVar); }
};

}  // namespace game
