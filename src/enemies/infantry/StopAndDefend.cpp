/*
 * Switches a patrol and an attack component on and off through delayed calls, each of which
 * schedules the next. AttackOn0 opens the cycle, then AttackOn and AttackOn2 alternate with a
 * newly drawn delay. The names given to invoke must match those registered in operations.
 */
#include "enemies/infantry/StopAndDefend.h"

#include "platform/core/Random.h"
#include "platform/core/Registry.h"
#include "platform/core/Transform.h"

namespace game {

void StopAndDefend::describe(platform::Fields& f) {
    Component::describe(f);
    f.field("patrol", patrol).field("marine", marine);
}

void StopAndDefend::operations(platform::Operations& ops) {
    ops.add("AttackOn0", &StopAndDefend::AttackOn0);
    ops.add("AttackOn", &StopAndDefend::AttackOn);
    ops.add("AttackOn2", &StopAndDefend::AttackOn2);
}

void StopAndDefend::onStart() { invoke("AttackOn0", 0.f); }

void StopAndDefend::AttackOn0() { patrolPhase(); }

void StopAndDefend::AttackOn2() { patrolPhase(); }

void StopAndDefend::patrolPhase() {
    // The attack goes off before the patrol comes on, so the two do not overlap during the switch.
    if (marine) marine->setEnabled(false);
    if (patrol) patrol->setEnabled(true);
    invoke("AttackOn", random().range(kPhaseMin, kPhaseMax));
}

void StopAndDefend::AttackOn() {
    if (patrol) patrol->setEnabled(false);
    if (marine) marine->setEnabled(true);
    invoke("AttackOn2", random().range(kPhaseMin, kPhaseMax));
}

}  // namespace game
