/*
 * Forces the attack state again on each frame, so a component that turns the patrol back on is
 * overruled at the next one. An empty reference is skipped.
 */
#include "enemies/props/ActivationCodeHitDown.h"

#include "platform/core/Transform.h"

namespace game {

void ActivationCodeHitDown::describe(platform::Fields& f) {
    Component::describe(f);
    f.field("PatrolBehaviorVar", PatrolBehaviorVar)
        .field("TestingAI_stand_var", TestingAI_stand_var)
        .field("enemy", enemy)
        .field("Player", Player)
        .field("ZombiActivation", ZombiActivation);
}

void ActivationCodeHitDown::onFrame() {
    if (PatrolBehaviorVar) PatrolBehaviorVar->setEnabled(false);
    if (TestingAI_stand_var) TestingAI_stand_var->setEnabled(true);
}

}  // namespace game
