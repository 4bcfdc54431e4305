/*
 * Activates a scene object after a wait, as a sequence launched on request.
 */
#include "enemies/infantry/ActivateNewEnemy.h"

#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"

namespace game {

void ActivateNewEnemy::describe(platform::Fields& f) {
    Component::describe(f);
    f.field("enemyObject", enemyObject).field("time", time);
}

void ActivateNewEnemy::operations(platform::Operations& ops) {
    // The name is bound to StartActiveEnemy because a sequence has to be handed to startSequence
    // to run.
    ops.add("ActiveEnemy", &ActivateNewEnemy::StartActiveEnemy);
}

platform::Sequence ActivateNewEnemy::ActiveEnemy() {
    co_await wait(time);
    // Tested after the wait, so a reference that is empty by then is skipped.
    if (enemyObject) enemyObject->setActive(true);
}

void ActivateNewEnemy::StartActiveEnemy() { startSequence(ActiveEnemy()); }

}  // namespace game
