#include "enemies/infantry/waitAndOpenAttack.h"

#include "missions/controllers/Mission2Level1GamePlay.h"
#include "missions/controllers/Mission3Level1Gameplay.h"
#include "missions/controllers/Mission4Level1GamePlay.h"
#include "platform/core/Registry.h"

namespace game {

void waitAndOpenAttack::describe(platform::Fields& f) {
    Component::describe(f);
    f.field("marine", marine);
}

void waitAndOpenAttack::operations(platform::Operations& ops) { ops.add("CallIt", &waitAndOpenAttack::CallIt); }

// A call is scheduled on every frame after the dismissal; each enables the
// soldier again, so from 2 seconds on it is enabled on every frame.
void waitAndOpenAttack::onFrame() {
    if (Mission2Level1GamePlay::isInstruction2 && Mission3Level1Gameplay::isInstruction2 &&
        Mission4Level1GamePlay::isInstruction2)
        return;
    invoke("CallIt", kReleaseDelay);
}

void waitAndOpenAttack::CallIt() {
    if (marine) marine->setEnabled(true);
}

}  // namespace game
