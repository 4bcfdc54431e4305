/*
 * Polls the helicopter rig each frame and, once it reports arrival, starts a delayed change from
 * parachute to running soldier.
 */
#include "enemies/air/ActivateHeliEnemy.h"

#include "enemies/air/TranslateHeli.h"
#include "enemies/infantry/EnemyRunPoint.h"
#include "platform/core/SceneObject.h"

namespace game {

void ActivateHeliEnemy::describe(platform::Fields& f) {
    Component::describe(f);
    f.field("heliTranslate", heliTranslate).field("marine", marine).field("peraShoot", peraShoot);
}

void ActivateHeliEnemy::onFrame() {
    // Nothing latches here: at 60 frames per second about 120 sequences are waiting at once during
    // the delay.
    if (heliTranslate->heliReached) startSequence(Activate());
}

platform::Sequence ActivateHeliEnemy::Activate() {
    co_await wait(kDropDelaySeconds);
    marine->setEnabled(true);
    peraShoot->setActive(false);
}

}  // namespace game
