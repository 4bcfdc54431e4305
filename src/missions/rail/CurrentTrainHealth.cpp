/*
 * Polls the shared train damage each frame and runs the burn sequence once when it reaches the
 * limit. onStart clears that figure, so a new train does not inherit the last one's damage. burn
 * swaps the train's motion for fire, schedules its removal and asks the checkpoint for the next
 * train.
 */
#include "missions/rail/CurrentTrainHealth.h"

#include "foundation/IntMath.h"
#include "enemies/vehicles/DeathCounterForOilVehicles.h"
#include "missions/rail/CheckPointRail.h"
#include "missions/rail/TrainHealth.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace game {

using namespace platform;

void CurrentTrainHealth::describe(Fields& f) { f.field("objects", objects).field("isFire", isFire); }

void CurrentTrainHealth::onStart() { TrainHealth::trainHealthVar = 0; }

void CurrentTrainHealth::onFrame() {
    if (TrainHealth::trainHealthVar >= kBurnDamage && isFire) burn();
}

void CurrentTrainHealth::burn() {
    for (auto& effect : objects)
        if (effect) effect->setActive(true);
    if (auto* path = getComponent<Animator>()) path->setEnabled(false);
    DeathCounterForOilVehicles::deathCounterOil = addSaturated(DeathCounterForOilVehicles::deathCounterOil, 1);
    engine().destroy(&object(), kBurnTime);
    if (SceneObject* checkpoint = engine().find(CheckPointRail::kObjectName))
        if (auto* rail = checkpoint->getComponent<CheckPointRail>()) rail->TriggerOutSide();
    // Ends the test in onFrame; the damage can stay at 100 or more, and the train would otherwise
    // be counted again each frame.
    isFire = false;
}

}  // namespace game
