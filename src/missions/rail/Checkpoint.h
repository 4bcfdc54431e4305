// Checkpoint: a trigger that counts every enemy soldier, convoy vehicle or
// train that gets through it, and removes what it counted.
#pragma once

#include "platform/core/Component.h"

namespace game {

class Checkpoint : public platform::Component {
public:
    static inline int checkpointCounter = 0;

    static void resetStatics() { checkpointCounter = 0; }
    static void describeStatics(platform::Fields& f) { f.field("checkpointCounter", checkpointCounter); }

    void onStart() override { checkpointCounter = 0; }
    void onTriggerEnter(platform::Collider& other) override;
};

}  // namespace game
