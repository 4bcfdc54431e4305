// Mission3Level1SpawnLogic: counts the soldiers placed under it when the
// level loads; the mission 3 controller and clear screen build their kill
// target from that count.
#pragma once

#include "platform/core/Component.h"

namespace game {

class Mission3Level1SpawnLogic : public platform::Component {
public:
    // Direct children of the spawn group: the base of mission 3's target.
    static inline int childCount = 0;

    void onWake() override;
    static void resetStatics() { childCount = 0; }
    static void describeStatics(platform::Fields& f) { f.field("childCount", childCount); }
};

// Mission3Spawn: a marker kept on mission 3 spawn objects; it does nothing.
class Mission3Spawn : public platform::Component {};

}  // namespace game
